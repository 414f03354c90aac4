#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sf {

struct AnimEvent {
    float at = 0;        // seconds into the state
    std::string op;      // operation of a behaviour on the same object
};

struct AnimState {
    std::string name;
    float length = 0;    // 0: the state plays until something else is asked for
    std::string next;    // where a state with a length goes when it ends
    std::vector<AnimEvent> events;
};

struct AnimTransition {
    std::string from;    // "" or "*": from any state
    std::string to;
    std::vector<std::pair<std::string, bool>> when;  // all must hold
};

// A state or a parameter of one graph by number, as the per-frame code holds them: ask the
// animator (or the graph) for the id once, at start, then play and set by id.
struct StateId {
    int index = -1;
    bool valid() const { return index >= 0; }
    bool operator==(const StateId&) const = default;
};
struct ParamId {
    int index = -1;
    bool valid() const { return index >= 0; }
    bool operator==(const ParamId&) const = default;
};

// A graph compiled to numbers: each state lists the transitions that can leave it, in the
// graph's order, with their conditions on parameter numbers.
struct AnimatorProgram {
    struct Condition {
        int param;
        bool value;
    };
    struct Transition {
        int to;
        std::uint32_t firstCondition, endCondition;
    };
    struct State {
        int next = -1;
        float length = 0;
        std::vector<Transition> out;
    };
    std::vector<State> states;
    std::vector<Condition> conditions;
    std::vector<std::string> params;   // the declared ones, then those only transitions name
    std::unordered_map<std::string, int> stateIds;
    std::unordered_map<std::string, int> paramIds;
    int start = -1;
    std::uint64_t serial = 0;   // one number per compiled graph, never reused
    // The shape it was compiled from, so a graph changed in code afterwards is compiled again.
    std::size_t sourceStates = 0, sourceTransitions = 0, sourceParams = 0;
};

// An animator graph, as authored in content/animators/.
struct AnimatorGraph {
    std::string name;
    std::string start;
    std::vector<AnimState> states;
    std::vector<std::string> params;
    std::vector<AnimTransition> transitions;

    const AnimState* state(const std::string& n) const;
    StateId stateId(std::string_view n) const;
    ParamId paramId(std::string_view n) const;
    // Compiled on first use; the content compiles every graph when it loads them.
    const AnimatorProgram& program() const;

    mutable std::shared_ptr<const AnimatorProgram> compiled_;
};

// Receives what an animator does, so the engine can record it and fire animation events.
struct AnimatorSink {
    virtual ~AnimatorSink() = default;
    virtual void stateEntered(const std::string& state) = 0;
    virtual void animationEvent(const std::string& op) = 0;
    virtual void unknownState(const std::string& state) = 0;
};

// Plays one graph. States and parameters are held by number; the names stay in the graph for
// scene data, reports and the calls that take names (which look the number up each time, so
// the per-frame code keeps ids instead). An animator without a graph takes any state name.
class Animator {
public:
    Animator() = default;
    // On a graph its owner keeps alive for as long as the animator lives.
    explicit Animator(const AnimatorGraph* graph);
    // On a shared graph, which lives on with the animator when whoever handed it out lets it go
    // (a graph replaced by name in the content).
    explicit Animator(std::shared_ptr<const AnimatorGraph> graph);
    // A new animator on the same graph, at its start and with every parameter false.
    Animator fresh() const;

    // Asks for a state; it becomes current at the next update. The last request of a frame
    // wins; asking for the playing state lets it go on.
    void play(const std::string& state);
    void play(StateId state);
    StateId stateId(std::string_view name) const { return graph_ ? graph_->stateId(name) : StateId{}; }
    ParamId paramId(std::string_view name) const { return graph_ ? graph_->paramId(name) : ParamId{}; }

    const std::string& currentStateName() const;
    StateId currentState() const { return StateId{current_}; }
    bool isName(std::string_view state) const { return currentStateName() == state; }
    bool isState(StateId state) const { return state.valid() && state.index == current_; }
    // The state asked for this frame, if any, by name.
    std::optional<std::string> requested() const;
    bool requestPending() const { return requested_ != kNoRequest; }
    const std::string& requestedName() const;
    // Whether the pending request would change the state (a request for the playing one does not).
    bool requestChangesState() const;
    float stateTime() const { return stateTime_; }

    void setBool(const std::string& name, bool v);
    void setBool(ParamId p, bool v) {
        if (p.valid()) values_[std::size_t(p.index)] = v;
    }
    bool getBool(const std::string& name) const;
    bool getBool(ParamId p) const { return p.valid() && values_[std::size_t(p.index)]; }
    // Every parameter by name, for reports.
    std::map<std::string, bool> params() const;

    bool enabled = true;
    const AnimatorGraph* graph() const { return graph_; }
    // The compiled graph's number (0 without a graph): ids cached for one graph are good while
    // it stays the same.
    std::uint64_t graphSerial() const { return program_ ? program_->serial : 0; }

    // Engine side: one update per frame, after the per-frame steps.
    void update(float frameTime, AnimatorSink& sink);

private:
    static constexpr int kNoRequest = -1;
    static constexpr int kNamedRequest = -2;   // a name the graph lacks, or any name without a graph
    void enter(int state, AnimatorSink& sink);
    std::shared_ptr<const AnimatorGraph> shared_;   // empty on a graph owned elsewhere
    const AnimatorGraph* graph_ = nullptr;
    const AnimatorProgram* program_ = nullptr;
    int current_ = -1;
    int requested_ = kNoRequest;
    std::string looseCurrent_;     // without a graph: the current state's name
    std::string looseRequested_;   // a request by a name the graph has no number for
    float stateTime_ = 0;
    std::vector<std::uint8_t> values_;     // by parameter number
    std::map<std::string, bool> extra_;    // set by names the graph does not have
};

// A fixed list of parameter names (a move set, say) resolved to numbers the first time it meets a
// graph, so a rule that sets them every frame does no look-up. A name the graph lacks is still
// set by name.
template <std::size_t N>
class ParamTable {
public:
    constexpr explicit ParamTable(const std::array<const char*, N>& names) : names_(&names) {}
    void set(Animator& a, std::size_t i, bool v) {
        resolve(a);
        if (ids_[i].valid())
            a.setBool(ids_[i], v);
        else
            a.setBool((*names_)[i], v);
    }
    // The place of `name` in the list; N when it is not there.
    std::size_t indexOf(std::string_view name) const {
        for (std::size_t i = 0; i < N; ++i)
            if (name == (*names_)[i]) return i;
        return N;
    }

private:
    void resolve(const Animator& a) {
        if (a.graphSerial() == serial_ && serial_ != 0) return;
        serial_ = a.graphSerial();
        for (std::size_t i = 0; i < N; ++i) ids_[i] = a.paramId((*names_)[i]);
    }
    const std::array<const char*, N>* names_;
    std::uint64_t serial_ = 0;
    std::array<ParamId, N> ids_{};
};

// A state named in code, resolved to its number the first time it is played on a graph. A name
// the graph lacks is asked for by name, so the engine still reports it.
class StateName {
public:
    constexpr explicit StateName(const char* name) : name_(name) {}
    void play(Animator& a) {
        if (a.graphSerial() != serial_ || serial_ == 0) {
            serial_ = a.graphSerial();
            id_ = a.stateId(name_);
        }
        if (id_.valid())
            a.play(id_);
        else
            a.play(std::string(name_));
    }
    const char* name() const { return name_; }

private:
    const char* name_;
    std::uint64_t serial_ = 0;
    StateId id_;
};

}  // namespace sf
