/*
 * Runs named animation states over time. A graph of states, transitions and parameters is compiled
 * into a program of indices, and an animator steps through that program. Requests and parameters
 * are only stored when set; they act at the next update, which reports entered states and timed
 * events to a sink. Without a graph, an animator accepts whatever state name it is given and just
 * tracks that name and its time.
 */
#include "platform/animator.hpp"

namespace sf {

const AnimState* AnimatorGraph::state(const std::string& n) const {
    for (const auto& s : states)
        if (s.name == n) return &s;
    return nullptr;
}

namespace {

// How far short of a state's length the summed frame times may fall and still end it.
constexpr float kLengthRounding = 1e-4f;

// State indices follow the graph's own order, so the same index reads both the program and
// `graph_->states`. When two states share a name, the first keeps it, as in
// `AnimatorGraph::state`.
std::shared_ptr<const AnimatorProgram> compile(const AnimatorGraph& g) {
    static std::uint64_t compiled = 0;
    auto p = std::make_shared<AnimatorProgram>();
    p->serial = ++compiled;
    p->sourceStates = g.states.size();
    p->sourceTransitions = g.transitions.size();
    p->sourceParams = g.params.size();
    for (std::size_t i = 0; i < g.states.size(); ++i) p->stateIds.emplace(g.states[i].name, int(i));
    auto stateOf = [&](const std::string& n) {
        auto it = p->stateIds.find(n);
        return it == p->stateIds.end() ? -1 : it->second;
    };
    // A parameter named only in a transition also gets an index here, so each condition has a
    // value to be tested against.
    auto paramOf = [&](const std::string& n) {
        auto [it, added] = p->paramIds.emplace(n, int(p->params.size()));
        if (added) p->params.push_back(n);
        return it->second;
    };
    for (const auto& n : g.params) paramOf(n);
    p->start = stateOf(g.start);
    p->states.resize(g.states.size());
    for (std::size_t i = 0; i < g.states.size(); ++i) {
        p->states[i].length = g.states[i].length;
        p->states[i].next = g.states[i].next.empty() ? -1 : stateOf(g.states[i].next);
    }
    for (const auto& t : g.transitions) {
        const int to = stateOf(t.to);
        if (to < 0) continue;   // nowhere to go: it never fires
        // Conditions of all transitions lie in one array, each transition holding a half-open
        // range: a first one with two conditions gets 0 to 2, a second with one gets 2 to 3. An
        // empty range passes at once.
        AnimatorProgram::Transition tr{to, std::uint32_t(p->conditions.size()), 0};
        for (const auto& [name, value] : t.when) p->conditions.push_back({paramOf(name), value});
        tr.endCondition = std::uint32_t(p->conditions.size());
        const bool fromAny = t.from.empty() || t.from == "*";
        const int from = fromAny ? -1 : stateOf(t.from);
        if (!fromAny && from < 0) continue;
        // A transition from any state is copied into every state but its target, so it cannot keep
        // re-entering that target. Graph order is kept, and it decides which transition wins.
        for (std::size_t s = 0; s < p->states.size(); ++s)
            if ((fromAny || int(s) == from) && int(s) != to) p->states[s].out.push_back(tr);
    }
    return p;
}

}  // namespace

// Staleness is judged by the three counts alone; an edit that leaves them equal keeps the program
// already compiled.
const AnimatorProgram& AnimatorGraph::program() const {
    if (!compiled_ || compiled_->sourceStates != states.size() || compiled_->sourceTransitions != transitions.size() ||
        compiled_->sourceParams != params.size())
        compiled_ = compile(*this);
    return *compiled_;
}

StateId AnimatorGraph::stateId(std::string_view n) const {
    const auto& ids = program().stateIds;
    auto it = ids.find(std::string(n));
    return it == ids.end() ? StateId{} : StateId{it->second};
}

ParamId AnimatorGraph::paramId(std::string_view n) const {
    const auto& ids = program().paramIds;
    auto it = ids.find(std::string(n));
    return it == ids.end() ? ParamId{} : ParamId{it->second};
}

Animator::Animator(const AnimatorGraph* graph) : graph_(graph) {
    if (!graph_) return;
    // The start state is set without `enter`, so the sink is not told of it.
    program_ = &graph_->program();
    current_ = program_->start;
    values_.assign(program_->params.size(), 0);
}

Animator::Animator(std::shared_ptr<const AnimatorGraph> graph) : Animator(graph.get()) { shared_ = std::move(graph); }

// Shares the graph but carries over no state, time, parameter or request.
Animator Animator::fresh() const {
    Animator a(graph_);
    a.shared_ = shared_;
    return a;
}

const std::string& Animator::currentStateName() const {
    if (!graph_) return looseCurrent_;
    return current_ >= 0 ? graph_->states[std::size_t(current_)].name : graph_->start;
}

// Only records the request, and a later call before the update replaces it. A name the graph lacks
// is kept as text, for the update to report as unknown.
void Animator::play(const std::string& state) {
    if (graph_) {
        auto it = program_->stateIds.find(state);
        if (it != program_->stateIds.end()) {
            requested_ = it->second;
            return;
        }
    }
    requested_ = kNamedRequest;
    looseRequested_ = state;
}

void Animator::play(StateId state) {
    if (state.valid() && graph_) requested_ = state.index;
}

std::optional<std::string> Animator::requested() const {
    if (requested_ == kNoRequest) return std::nullopt;
    return requestedName();
}

const std::string& Animator::requestedName() const {
    static const std::string none;
    if (requested_ >= 0) return graph_->states[std::size_t(requested_)].name;
    return requested_ == kNamedRequest ? looseRequested_ : none;
}

bool Animator::requestChangesState() const {
    if (requested_ >= 0) return requested_ != current_;
    if (requested_ == kNamedRequest) return graph_ || looseRequested_ != looseCurrent_;
    return false;
}

void Animator::setBool(const std::string& name, bool v) {
    if (graph_) {
        auto it = program_->paramIds.find(name);
        if (it != program_->paramIds.end()) {
            values_[std::size_t(it->second)] = v;
            return;
        }
    }
    // A name outside the graph can be read back by `getBool`, but no transition tests it.
    extra_[name] = v;
}

bool Animator::getBool(const std::string& name) const {
    if (graph_) {
        auto it = program_->paramIds.find(name);
        if (it != program_->paramIds.end()) return values_[std::size_t(it->second)];
    }
    auto it = extra_.find(name);
    return it != extra_.end() && it->second;
}

std::map<std::string, bool> Animator::params() const {
    std::map<std::string, bool> all = extra_;
    if (program_)
        for (std::size_t i = 0; i < program_->params.size(); ++i) all[program_->params[i]] = values_[i];
    return all;
}

void Animator::enter(int state, AnimatorSink& sink) {
    current_ = state;
    stateTime_ = 0;
    sink.stateEntered(graph_->states[std::size_t(state)].name);
}

// While disabled, time stands still and a request stays pending.
void Animator::update(float frameTime, AnimatorSink& sink) {
    if (!enabled) return;
    if (!graph_) {
        // Any name is a state here.
        if (requested_ == kNamedRequest && looseRequested_ != looseCurrent_) {
            looseCurrent_ = looseRequested_;
            stateTime_ = 0;
            sink.stateEntered(looseCurrent_);
        }
        requested_ = kNoRequest;
        stateTime_ += frameTime;
        return;
    }
    if (requested_ != kNoRequest) {
        const int want = requested_;
        // Cleared before the sink is called, so a `play` made from its callback survives until the
        // next update.
        requested_ = kNoRequest;
        if (want == kNamedRequest)
            sink.unknownState(looseRequested_);
        else if (want != current_)
            enter(want, sink);
    }
    // The start name matched no state: time runs, but nothing else happens until a known state is
    // requested.
    if (current_ < 0) {
        stateTime_ += frameTime;
        return;
    }
    // Tests the state a request has just entered, so both can be entered in one update. The first
    // passing transition ends the search, so at most one fires per update.
    for (const auto& t : program_->states[std::size_t(current_)].out) {
        bool ok = true;
        for (std::uint32_t c = t.firstCondition; ok && c < t.endCondition; ++c) {
            const auto& cond = program_->conditions[c];
            ok = bool(values_[std::size_t(cond.param)]) == cond.value;
        }
        if (ok) {
            enter(t.to, sink);
            break;
        }
    }
    const AnimatorProgram::State& st = program_->states[std::size_t(current_)];
    // An event fires in the frame whose span holds its time, start included and end excluded: with
    // frames of 0.5, one at 0.5 fires in the second frame, not the first. Time is not wrapped in a
    // state without a successor, so its events do not repeat.
    const float before = stateTime_;
    stateTime_ += frameTime;
    const auto& events = graph_->states[std::size_t(current_)].events;
    if (frameTime > 0)
        for (const auto& ev : events)
            if (ev.at >= before && ev.at < stateTime_) sink.animationEvent(ev.op);
    // The time is summed a frame at a time in floats, which falls a hair short of the length a
    // whole number of frames makes (sixty frames of 1/60 s sum to just under 1 s): a state
    // ends on the frame that reaches its length to within that rounding, not a frame late.
    if (st.length > 0 && stateTime_ >= st.length * (1.0f - kLengthRounding) && st.next >= 0) enter(st.next, sink);
}

}  // namespace sf
