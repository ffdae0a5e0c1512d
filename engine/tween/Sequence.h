#pragma once
// A timeline of tweens and callbacks that plays as one tween. The sequence owns the tweens put into
// it: they stop being controlled on their own, and die with it.
//
// Placing: Append puts a tween at the current end, Join at the start of the last placed tween, Insert
// at a given time; a tween's own delay shifts it further. Callbacks fire when the timeline reaches
// their time (also when a frame jumps past several of them: in time order). The whole sequence has
// linear easing unless set otherwise; an ease on the sequence distorts its whole timeline.
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace engine::tween {

class Sequence final : public Tween {
public:
    // Builds an empty sequence and hands it to the current world's tween manager.
    static std::shared_ptr<Sequence> Create();

    Sequence& Append(const std::shared_ptr<Tween>& tween);
    Sequence& Join(const std::shared_ptr<Tween>& tween);
    Sequence& Insert(float atSeconds, const std::shared_ptr<Tween>& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything placed so far later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float atSeconds, Callback callback);

    size_t ItemCount() const { return _items.size(); }
    bool TargetDied() const override;
    bool Involves(const Trackable* target) const override;

protected:
    double LoopDuration() const override { return _duration; }
    void Render(double factor) override;
    void Rewind() override;
    void KillChildren(bool fireCallbacks) override;

private:
    Sequence();

    struct Item {
        double start = 0; // the tween's own delay included
        double span = 0;
        std::shared_ptr<Tween> tween; // or else:
        Callback callback;
    };

    void Place(double at, const std::shared_ptr<Tween>& tween);
    void PlaceCallback(double at, Callback callback);
    void PlaceItem(Item item);
    void MoveTo(double time);
    void StepForward(double from, double to);
    void StepBackward(double from, double to);
    bool StillAlive();

    std::vector<Item> _items; // by start time, then by placing order
    double _duration = 0;
    double _lastStart = 0;
    double _time = 0;
    bool _fireAtStart = true; // callbacks at time 0 are still due in this loop
};

using SequencePtr = std::shared_ptr<Sequence>;

} // namespace engine::tween
