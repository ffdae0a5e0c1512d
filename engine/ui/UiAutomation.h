#pragma once
// Drives a world as a player would, through the real input path: pointer and text feeds, frames of a
// fixed length, the event system. Reads what a player would see: label texts, whether an element is
// visible (active, not transparent, on screen) and whether another element covers it. The headless
// test harness (tests/support) and the game's automation option both run on it, and it is the
// AutomationDriver of AutomationScript.
#include "engine/core/AutomationDriver.h"
#include "engine/core/World.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {

class EventSystem;

class UiAutomation : public AutomationDriver {
public:
    static constexpr float DEFAULT_FRAME_SECONDS = 1.0f / 60.0f;
    // The most frames one wait runs.
    static constexpr int MAX_STEP_FRAMES = 100'000'000;

    // Uses the world's event system (creating it if needed).
    explicit UiAutomation(World& world, float frameSeconds = DEFAULT_FRAME_SECONDS);

    World& GetWorld() const { return _world; }
    EventSystem& Events() const { return _events; }
    float FrameSeconds() const { return _frameSeconds; }
    // Throws std::invalid_argument unless positive and finite.
    void SetFrameSeconds(float seconds);
    Vec2 ScreenSize() const;

    // ---- time
    // Each frame ends by asking `stop`; when it answers true the step throws AutomationError with
    // `reason()` (the program stops a script this way when it is asked to quit).
    void SetStopCheck(std::function<bool()> stop, std::function<std::string()> reason) {
        _stop = std::move(stop);
        _stopReason = std::move(reason);
    }
    void StepFrames(int frames);
    // Whole frames until at least `seconds` have passed (0 runs none).
    void StepSeconds(float seconds);

    // ---- objects
    // The object at a name path; throws AutomationError naming the nearest existing path and its children.
    GameObject& Find(const std::string& path) const;
    static std::string DescribeMissing(const World& world, const std::string& path);

    // Where a pointer aimed at the target lands, in screen pixels: an element's rectangle centre, a world
    // object's position through the main camera, or the point itself.
    Vec2 ScreenPointOf(const PointerTarget& target) const;
    Vec2 ScreenPointOf(const GameObject& object) const;

    // ---- what a player sees
    Visibility CheckVisible(const GameObject& object) const;
    // The element drawn above `object` at its centre that would take a tap there, or null when none
    // (a tap reaches the object or something inside it, or the point is uncovered).
    GameObject* CoveringObject(const GameObject& object) const;
    std::string LabelText(const GameObject& object) const;

    // ---- AutomationDriver
    void WaitSeconds(float seconds) override { StepSeconds(seconds); }
    void WaitFrames(int frames) override { StepFrames(frames); }
    // An object target must be visible and uncovered, and every point of a tap, drag or scroll on the
    // screen: a tap that a player could not make is an error.
    void Tap(const PointerTarget& target) override;
    void Drag(const PointerTarget& from, const PointerTarget& to, float seconds) override;
    // Moves the pointer to the target and turns the wheel there for one frame; an object target must
    // be reachable as for a tap.
    void Scroll(const PointerTarget& target, Vec2 delta) override;
    void Type(const std::string& utf8) override;
    void PressKey(KeyCode key) override;
    std::string ReadText(const std::string& path) override { return LabelText(Find(path)); }
    Visibility CheckVisible(const std::string& path) override { return CheckVisible(Find(path)); }
    Visibility CheckTappable(const std::string& path) override;
    // Calls the screenshot hook; throws AutomationError when none is set.
    void Screenshot(const std::string& name) override;

    void SetScreenshotHook(std::function<void(const std::string& name)> hook) {
        _screenshot = std::move(hook);
    }

    // ---- by what a player reads
    // What a button says it is: its caption (the first active label under it, markup removed) and its
    // AccessibleLabel, either of them empty when missing.
    static std::string CaptionOf(const GameObject& button);
    static std::string AccessibleLabelOf(const GameObject& button);
    // The active buttons whose caption or accessible label reads `text`.
    std::vector<GameObject*> FindButtonsReading(const std::string& text) const;
    // A button a tap could reach now: visible, uncovered and interactable; the reason when not.
    Visibility CheckButtonTappable(const GameObject& button) const;
    void TapText(const std::string& text) override;
    Visibility CheckShown(const std::string& text) override;

    // The game's board in text, given by the game (the platform layer knows no boards).
    void SetBoardHook(std::function<std::string()> hook) { _board = std::move(hook); }
    // Throws AutomationError when no hook is set.
    std::string ReadBoard() override;

private:
    void RequireTappable(const GameObject& object, const char* action = "tap") const;
    void RequireOnScreen(Vec2 point, const PointerTarget& target, const char* action) const;
    void TapAt(Vec2 screenPixels);

    World& _world;
    EventSystem& _events;
    float _frameSeconds;
    std::function<void(const std::string&)> _screenshot;
    std::function<bool()> _stop;
    std::function<std::string()> _stopReason;
    std::function<std::string()> _board;
};

} // namespace engine::ui
