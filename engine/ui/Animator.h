#pragma once
// A minimal animation state machine: named states, parameters (bools, integers, triggers) and
// transitions guarded by conditions on them. Nothing is animated here: a state names a clip and may
// run a callback when it is entered; whoever plays clips (a tween, a callback) listens to
// OnStateEntered or uses that callback.
//
// The first state added is the default. The machine enters its default state when it starts and again
// each time it is re-enabled (parameters keep their values). Every frame (Update) it takes at most one
// transition: the first, in the order added, whose conditions all hold, looking at "any state"
// transitions before those of the current state; the triggers a transition tested are consumed. Setting
// an unknown parameter, or one of another type, is logged as a warning and ignored.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine::ui {

class Animator : public Component {
public:
    // The `from` of a transition that can fire from every state (except into the state it is in).
    static constexpr const char* ANY_STATE = "*";

    struct Condition {
        enum class Mode { If, IfNot, Equals, NotEqual, Greater, Less };
        std::string parameter;
        Mode mode = Mode::If;
        int threshold = 0; // for the integer modes
    };
    using EnterCallback = std::function<void(Animator&)>;

    Event<const std::string&> OnStateEntered;

    // ---- set-up; each throws std::invalid_argument on a duplicate or unknown name
    void AddState(const std::string& name, std::string clip = {}, EnterCallback onEnter = {});
    void SetDefaultState(const std::string& name);
    void AddBool(const std::string& name, bool initial = false);
    void AddInteger(const std::string& name, int initial = 0);
    void AddTrigger(const std::string& name);
    // Conditions may only name parameters that exist; bool and trigger parameters take If / IfNot,
    // integers the comparison modes.
    void AddTransition(const std::string& from, const std::string& to, std::vector<Condition> conditions);

    // ---- parameters
    bool HasParameter(const std::string& name) const { return _parameters.count(name) > 0; }
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // ---- state
    const std::string& CurrentStateName() const { return _current; }
    // The state the machine enters when it starts or is enabled again (empty before any state).
    const std::string& DefaultStateName() const { return _default; }
    // The clip of the current state (empty when it has none).
    const std::string& CurrentClip() const;
    // Scaled seconds since the current state was entered.
    float TimeInState() const { return _timeInState; }
    // Takes at most one transition now; true when it did.
    bool Evaluate();
    // Enters a state directly, as a transition would.
    void Play(const std::string& state);

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    enum class Type { Bool, Integer, Trigger };
    struct Parameter {
        Type type;
        int value = 0;
    };
    struct State {
        std::string clip;
        EnterCallback onEnter;
    };
    struct Transition {
        std::string from, to;
        std::vector<Condition> conditions;
    };

    Parameter* Find(const std::string& name, Type type, const char* action);
    const Parameter* Find(const std::string& name, Type type, const char* action) const;
    bool Holds(const Transition& t) const;
    void Enter(const std::string& state);
    void EnterDefault();

    std::map<std::string, State> _states;
    std::map<std::string, Parameter> _parameters;
    std::vector<Transition> _transitions;
    std::string _default;
    std::string _current;
    float _timeInState = 0;
};

} // namespace engine::ui
