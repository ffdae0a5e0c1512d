/*
 * Builds a throwaway SQLite database holding two ready-made accounts, and deletes its folder with
 * the object. The folder is named after the process id, which lets a later run tell whether its
 * owner still lives. The accounts are filled in through the store's own calls, all at one fixed
 * time.
 */
#include "ServiceStore.h"

#include "backend/CloudScript.h"
#include "backend/DisplayNames.h"
#include "backend/SessionTickets.h"
#include "backend/SqliteStore.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace backend::fuzz {

namespace {
constexpr std::string_view FOLDER_PREFIX = "edgewise-fuzz-service-";

// A run that crashed (the point of fuzzing) leaves its folder behind: those of processes that are gone
// are removed by the next run.
void RemoveLeftovers(const std::filesystem::path& base) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        const auto name = entry.path().filename().string();
        if (name.rfind(FOLDER_PREFIX, 0) != 0)
            continue;
        const long pid = std::strtol(name.c_str() + FOLDER_PREFIX.size(), nullptr, 10);
        // Signal 0 only tests for the process: ESRCH means it is gone, while EPERM means it lives
        // under another user and keeps its folder. A name without digits after the prefix parses
        // to 0 and is skipped.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), error);
    }
}

std::filesystem::path FreshFolder() {
    std::error_code error;
    const std::filesystem::path shm = "/dev/shm";
    const auto base =
        std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
    RemoveLeftovers(base);
    auto folder = base / (std::string(FOLDER_PREFIX) + std::to_string(::getpid()));
    // A leftover bearing our own process id looked alive above, so it goes here.
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder);
    return folder;
}
} // namespace

// The database path needs _folder, which must stay declared before _store.
ServiceStore::ServiceStore()
    : _folder(FreshFolder()), _clock(std::make_shared<ManualClock>(NOW_MS)),
      _store(std::make_shared<SqliteStore>((_folder / "service.db").string())) {
    const struct {
        const char* Ticket;
        const char* Player;
        const char* Name;
        int Points;
    } accounts[] = {{TICKET, PLAYER, "Fuzzy", 45}, {OTHER_TICKET, OTHER_PLAYER, "Éve", 15}};
    for (const auto& account : accounts) {
        _store->Login(std::string("custom-") + account.Player, account.Player, true, NOW_MS);
        _store->SaveTicket(SessionTickets::Digest(account.Ticket), account.Player,
                           NOW_MS + SessionTickets::LIFETIME_MS);
        _store->SetDisplayName(account.Player, account.Name, DisplayNames::Fold(account.Name));
        _store->SetAvatarUrl(account.Player, "TokenSkin_Classic");
        _store->AddToBoards(account.Player, CloudScript::MatchIncrements(account.Points, NOW_MS), NOW_MS);
    }
}

ServiceStore::~ServiceStore() {
    // Dropped before the folder goes; the database closes here only if nobody else holds the
    // store.
    _store.reset();
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

} // namespace backend::fuzz
