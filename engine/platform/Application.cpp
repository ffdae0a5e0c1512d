/*
 * Holds the process-wide application state in one function-local static that the static methods
 * read and change without locking. Pausing raises events on a change of state, and quitting merely
 * sets a flag for others to poll. Opening an address runs through validation, then either the
 * installed opener or a spawned xdg-open, and is remembered only if that step reports success.
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <curl/curl.h>
#include <spawn.h>
#include <stdexcept>
#include <strings.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace engine::platform {
namespace {

struct AppState {
    bool paused = false;
    int targetFrameRate = Application::DEFAULT_FRAME_RATE;
    bool quitting = false;
    std::string lastOpenedUrl;
    Application::UrlOpener opener;
    std::vector<pid_t> launched; // xdg-open children not yet reaped
};

AppState& State() {
    static AppState state;
    return state;
}

// xdg-open returns as soon as the browser is started; its exit status is collected on later calls so
// no finished child lingers, without a thread waiting for it.
void ReapLaunched() {
    std::erase_if(State().launched, [](pid_t pid) {
        int status = 0;
        // With WNOHANG, 0 means the child is still running and stays listed. Its pid (finished) or
        // -1 (nothing left to wait for) drops the entry.
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

bool OpenWithXdgOpen(const std::string& url) {
    ReapLaunched();
    std::string program = "xdg-open";
    // The argument array must end with a null pointer and takes non-const strings, hence the cast.
    // The address is passed as one argument, so shell characters in it have no special meaning.
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself instead of setting errno.
    if (error != 0) {
        Log::Error("Application: cannot start xdg-open for {}: {}", url, std::strerror(error));
        return false;
    }
    State().launched.push_back(pid);
    return true;
}

} // namespace

void Application::SetPaused(bool paused) {
    auto& s = State();
    if (s.paused == paused)
        return;
    // Set before the event is raised, so a handler that calls IsPaused() sees the new state.
    s.paused = paused;
    if (paused) {
        OnPause.Invoke();
    } else {
        OnResume.Invoke();
    }
}

bool Application::IsPaused() {
    return State().paused;
}

int Application::TargetFrameRate() {
    return State().targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond != DEFAULT_FRAME_RATE && framesPerSecond <= 0) {
        throw std::invalid_argument(
            fmt::format("Application: target frame rate must be -1 or positive, not {}", framesPerSecond));
    }
    State().targetFrameRate = framesPerSecond;
}

bool Application::IsOpenableURL(std::string_view url) {
    if (url.empty())
        return false;
    if (std::any_of(url.begin(), url.end(), [](char c) {
            // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as
            // control characters; the cast lets them through.
            const auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7f;
        })) {
        return false;
    }
    CURLU* parsed = curl_url();
    if (!parsed)
        return false;
    const std::string text(url);
    bool ok = false;
    // With no flags set, curl neither guesses nor adds a scheme, so "example.com" fails here.
    if (curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            ok = (strcasecmp(scheme, "http") == 0 || strcasecmp(scheme, "https") == 0) && *host != '\0';
        }
        // Either pointer may still be null if a part could not be read; curl_free accepts null.
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(parsed);
    // curl also accepts "http:host" and similar; only the full "scheme://" form is an address here.
    const auto sep = text.find("://");
    return ok && sep != std::string::npos && (sep == 4 || sep == 5);
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableURL(url)) {
        Log::Error("Application: refused to open {:?}: only http and https addresses are opened", url);
        return false;
    }
    auto& s = State();
    const std::string address(url);
    const bool opened = s.opener ? s.opener(address) : OpenWithXdgOpen(address);
    if (opened)
        s.lastOpenedUrl = address;
    return opened;
}

const std::string& Application::LastOpenedURL() {
    return State().lastOpenedUrl;
}

void Application::SetUrlOpener(UrlOpener opener) {
    State().opener = std::move(opener);
}

void Application::Quit() {
    State().quitting = true;
}

bool Application::IsQuitting() {
    return State().quitting;
}

void Application::ResetState() {
    // The list of launched children is left alone so that they can still be reaped, and clearing
    // the pause here raises no OnResume.
    auto& s = State();
    s.paused = false;
    s.targetFrameRate = DEFAULT_FRAME_RATE;
    s.quitting = false;
    s.lastOpenedUrl.clear();
    s.opener = nullptr;
}

} // namespace engine::platform
