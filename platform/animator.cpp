#include "platform/animator.hpp"

namespace sf {

const AnimState* AnimatorGraph::state(const std::string& n) const {
    for (const auto& s : states)
        if (s.name == n) return &s;
    return nullptr;
}

Animator::Animator(const AnimatorGraph* graph) : graph_(graph) {
    if (graph_) {
        current_ = graph_->start;
        for (const auto& p : graph_->params) params_[p] = false;
    }
}

bool Animator::getBool(const std::string& name) const {
    auto it = params_.find(name);
    return it != params_.end() && it->second;
}

void Animator::enter(const std::string& state, AnimatorSink& sink) {
    current_ = state;
    stateTime_ = 0;
    sink.stateEntered(state);
}

void Animator::update(float frameTime, AnimatorSink& sink) {
    if (!enabled) return;
    if (requested_) {
        std::string want = std::move(*requested_);
        requested_.reset();
        if (graph_ && !graph_->state(want)) {
            sink.unknownState(want);
        } else if (want != current_) {
            enter(want, sink);
        }
    }
    if (graph_) {
        for (const auto& t : graph_->transitions) {
            if (!(t.from.empty() || t.from == "*" || t.from == current_)) continue;
            if (t.to == current_) continue;
            bool ok = true;
            for (const auto& [p, v] : t.when) ok = ok && getBool(p) == v;
            if (ok) {
                enter(t.to, sink);
                break;
            }
        }
    }
    const AnimState* st = graph_ ? graph_->state(current_) : nullptr;
    float before = stateTime_;
    stateTime_ += frameTime;
    if (!st) return;
    for (const auto& ev : st->events)
        if (ev.at >= before && ev.at < stateTime_ && frameTime > 0) sink.animationEvent(ev.op);
    if (st->length > 0 && stateTime_ >= st->length && !st->next.empty()) enter(st->next, sink);
}

}  // namespace sf
