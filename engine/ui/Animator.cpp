/*
 * Keeps states, parameters and transitions in tables that the set-up calls fill, throwing on bad
 * names so that later lookups by name need no check. Each frame Update makes sure some state is
 * current, adds the frame's time and lets Evaluate look for a transition. Evaluate, Play and
 * EnterDefault all end in Enter, which alone changes the current state, runs its callback and
 * raises OnStateEntered. An empty current name means that no state has been entered yet.
 */
#include "engine/ui/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <stdexcept>

namespace engine::ui {

namespace {
// CurrentClip returns a reference, so its "no state" answer needs a string that outlives the call.
const std::string EMPTY;

bool IsFlagMode(Animator::Condition::Mode m) {
    return m == Animator::Condition::Mode::If || m == Animator::Condition::Mode::IfNot;
}
} // namespace

void Animator::AddState(const std::string& name, std::string clip, EnterCallback onEnter) {
    if (name.empty() || name == ANY_STATE)
        throw std::invalid_argument("animator state needs a name");
    // emplace leaves an existing entry untouched, so a duplicate name throws without altering the
    // state already there.
    if (!_states.emplace(name, State{std::move(clip), std::move(onEnter)}).second)
        throw std::invalid_argument("animator state '" + name + "' already exists");
    if (_default.empty())
        _default = name;
}

// Changes only which state is entered next time; the current one stays. States are never removed,
// so a name checked here remains valid for the lookup in Enter.
void Animator::SetDefaultState(const std::string& name) {
    if (!_states.count(name))
        throw std::invalid_argument("no animator state '" + name + "'");
    _default = name;
}

void Animator::AddBool(const std::string& name, bool initial) {
    if (!_parameters.emplace(name, Parameter{Type::Bool, initial ? 1 : 0}).second)
        throw std::invalid_argument("animator parameter '" + name + "' already exists");
}

void Animator::AddInteger(const std::string& name, int initial) {
    if (!_parameters.emplace(name, Parameter{Type::Integer, initial}).second)
        throw std::invalid_argument("animator parameter '" + name + "' already exists");
}

void Animator::AddTrigger(const std::string& name) {
    if (!_parameters.emplace(name, Parameter{Type::Trigger, 0}).second)
        throw std::invalid_argument("animator parameter '" + name + "' already exists");
}

// Everything is checked before the push, so a throw leaves the transition list as it was. Holds
// relies on these checks when it looks parameters up.
void Animator::AddTransition(const std::string& from, const std::string& to,
                             std::vector<Condition> conditions) {
    if (from != ANY_STATE && !_states.count(from))
        throw std::invalid_argument("no animator state '" + from + "'");
    if (!_states.count(to))
        throw std::invalid_argument("no animator state '" + to + "'");
    for (const Condition& c : conditions) {
        auto it = _parameters.find(c.parameter);
        if (it == _parameters.end())
            throw std::invalid_argument("transition condition on unknown parameter '" + c.parameter + "'");
        // Equal sides mean a mismatch: an integer with If gives true == true and throws, a bool
        // with Greater gives false == false and throws, while an integer with Less gives true ==
        // false and passes.
        if ((it->second.type == Type::Integer) == IsFlagMode(c.mode))
            throw std::invalid_argument("condition mode does not fit parameter '" + c.parameter + "'");
    }
    _transitions.push_back(Transition{from, to, std::move(conditions)});
}

Animator::Parameter* Animator::Find(const std::string& name, Type type, const char* action) {
    return const_cast<Parameter*>(static_cast<const Animator*>(this)->Find(name, type, action));
}

// A wrong type is treated like a missing name: null comes back after the warning, so setters
// change nothing and getters answer false or 0.
const Animator::Parameter* Animator::Find(const std::string& name, Type type, const char* action) const {
    auto it = _parameters.find(name);
    if (it == _parameters.end() || it->second.type != type) {
        const char* typeName = type == Type::Bool ? "bool" : type == Type::Integer ? "integer" : "trigger";
        Log::Warning("Animator on '{}': {}: no {} parameter '{}'", GetGameObject().Path(), action, typeName,
                     name);
        return nullptr;
    }
    return &it->second;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (auto* p = Find(name, Type::Bool, "SetBool"))
        p->value = value ? 1 : 0;
}

bool Animator::GetBool(const std::string& name) const {
    const auto* p = Find(name, Type::Bool, "GetBool");
    return p && p->value != 0;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (auto* p = Find(name, Type::Integer, "SetInteger"))
        p->value = value;
}

int Animator::GetInteger(const std::string& name) const {
    const auto* p = Find(name, Type::Integer, "GetInteger");
    return p ? p->value : 0;
}

// The value stays 1 across frames until a transition testing it is taken or ResetTrigger clears
// it; setting it twice before then counts once.
void Animator::SetTrigger(const std::string& name) {
    if (auto* p = Find(name, Type::Trigger, "SetTrigger"))
        p->value = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    if (auto* p = Find(name, Type::Trigger, "ResetTrigger"))
        p->value = 0;
}

const std::string& Animator::CurrentClip() const {
    auto it = _states.find(_current);
    return it == _states.end() ? EMPTY : it->second.clip;
}

// All conditions must hold, so an empty list always does and such a transition fires as soon as
// Evaluate reaches it. The at() lookup finds its entry because parameters are never removed.
bool Animator::Holds(const Transition& t) const {
    using Mode = Condition::Mode;
    for (const Condition& c : t.conditions) {
        const int v = _parameters.at(c.parameter).value;
        bool ok = false;
        switch (c.mode) {
        case Mode::If:
            ok = v != 0;
            break;
        case Mode::IfNot:
            ok = v == 0;
            break;
        case Mode::Equals:
            ok = v == c.threshold;
            break;
        case Mode::NotEqual:
            ok = v != c.threshold;
            break;
        case Mode::Greater:
            ok = v > c.threshold;
            break;
        case Mode::Less:
            ok = v < c.threshold;
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool Animator::Evaluate() {
    if (_current.empty())
        return false;
    const Transition* chosen = nullptr;
    for (const bool any : {true, false}) {
        for (const Transition& t : _transitions) {
            // An any-state transition into the current state is skipped, or it would re-enter that
            // state on every frame its conditions hold. An ordinary transition may still lead back
            // to its own state.
            const bool matchesFrom = any ? (t.from == ANY_STATE && t.to != _current) : t.from == _current;
            if (matchesFrom && Holds(t)) {
                chosen = &t;
                break;
            }
        }
        if (chosen)
            break;
    }
    if (!chosen)
        return false;
    // Only the chosen transition's triggers are cleared, and before Enter, so a trigger set again
    // by the entry callback survives for a later Evaluate.
    for (const Condition& c : chosen->conditions)
        if (auto& p = _parameters.at(c.parameter); p.type == Type::Trigger)
            p.value = 0;
    // `chosen` points into the transition vector, which may reallocate when one is added, so the
    // name is copied out first.
    const std::string target = chosen->to; // entering may add transitions
    Enter(target);
    return true;
}

void Animator::Play(const std::string& state) {
    if (!_states.count(state))
        throw std::invalid_argument("no animator state '" + state + "'");
    Enter(state);
}

// The name and the timer are set before the callback runs, so the callback already sees the new
// state with zero time in it.
void Animator::Enter(const std::string& state) {
    _current = state;
    _timeInState = 0;
    const State& s = _states.at(state);
    if (s.onEnter) {
        const EnterCallback callback = s.onEnter; // the callback may change the machine
        callback(*this);
    }
    const std::string entered = _current;
    OnStateEntered.Invoke(entered);
}

void Animator::EnterDefault() {
    if (!_default.empty())
        Enter(_default);
}

// A state chosen by Play before the start is kept rather than replaced by the default.
void Animator::Start() {
    if (_current.empty())
        EnterDefault();
}

// Before the start this does nothing and leaves the first entry to Start; afterwards it returns to
// the default whatever state was current.
void Animator::OnEnable() {
    if (HasStarted())
        EnterDefault();
}

void Animator::Update() {
    if (_current.empty())
        EnterDefault(); // states added after the start
    // Time is added before Evaluate, so a transition taken in this frame leaves the timer at 0.
    _timeInState += GetWorld().GetClock().deltaTime;
    Evaluate();
}

} // namespace engine::ui
