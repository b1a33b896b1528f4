/*
 * Advances named clip states and blends their poses onto an object's transforms. play(),
 * crossFade() and blend() only set up the states' weights and fades; update() then moves weights
 * and times, gathers the events passed and calls sample() to write the pose. Layers take their
 * weight from the highest down, through accumulators indexed by joint path, so clips that key the
 * same path meet in one slot. Events go into the caller's list and are not sent from here.
 */
#include "engine/anim/ClipPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// A frame that passes more loops than this (a tiny clip at a huge speed) fires each event at most this often.
constexpr int kMaxLoopsPerUpdate = 16;
} // namespace

AnimationState* ClipPlayer::addClip(std::string name, std::shared_ptr<AnimationClip> clip) {
    if (!clip) {
        Log::errorf("Animation clip '{}' is null and was not added", name);
        return nullptr;
    }
    if (AnimationState* s = state(name)) {
        // Replacing keeps the state object, so pointers the game holds stay valid.
        s->clip_ = std::move(clip);
        // The track bindings were built for the old clip, so the remembered revision is dropped.
        // Time, weight and any running fade carry over to the new clip.
        s->boundRevision_ = 0;
        return s;
    }
    states_.push_back(std::make_unique<AnimationState>(std::move(name), std::move(clip)));
    return states_.back().get();
}

// Destroys the state, so pointers obtained from addClip() or state() must not be used afterwards.
// The path bindings stay, because other states may hold indices into them.
void ClipPlayer::removeClip(std::string_view name) {
    states_.erase(std::remove_if(states_.begin(), states_.end(),
                                 [&](const std::unique_ptr<AnimationState>& s) { return s->name() == name; }),
                  states_.end());
}

AnimationState* ClipPlayer::state(std::string_view name) const {
    for (auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

void ClipPlayer::stopState(AnimationState& s) {
    s.enabled_ = false;
    s.time_ = 0.f;
    s.weight_ = s.targetWeight_ = 0.f;
    s.fadeRate_ = 0.f;
    s.stopAtZero_ = false;
}

// An unknown name returns before any other state is touched. The time is left alone: a clip
// already playing carries on, and a stopped one starts at 0 because stopState() rewound it.
bool ClipPlayer::play(std::string_view name, PlayMode mode) {
    AnimationState* s = state(name);
    if (!s) return false;
    for (auto& o : states_)
        if (o.get() != s && o->enabled_ && (mode == PlayMode::StopAll || o->layer_ == s->layer_))
            stopState(*o);
    s->enabled_ = true;
    s->weight_ = s->targetWeight_ = 1.f;
    s->fadeRate_ = 0.f;
    s->stopAtZero_ = false;
    return true;
}

bool ClipPlayer::crossFade(std::string_view name, float fadeLength, PlayMode mode) {
    if (!std::isfinite(fadeLength) || fadeLength <= 0.f) return play(name, mode);
    AnimationState* s = state(name);
    if (!s) return false;
    if (!s->enabled_) {
        s->enabled_ = true;
        s->weight_ = 0.f;
    }
    s->targetWeight_ = 1.f;
    // The rate covers the weight still missing, so the fade takes the full length from wherever it
    // starts: from 0.4 over 0.3 s it is 2 per second.
    s->fadeRate_ = (1.f - s->weight_) / fadeLength;
    s->stopAtZero_ = false;
    for (auto& o : states_) {
        if (o.get() == s || !o->enabled_ || !(mode == PlayMode::StopAll || o->layer_ == s->layer_)) continue;
        // A state at zero weight would get a zero fade rate, and update() looks at the stop flag
        // only while a fade runs, so it has to be stopped here.
        if (o->weight_ <= 0.f) {
            stopState(*o);
            continue;
        }
        o->targetWeight_ = 0.f;
        o->fadeRate_ = o->weight_ / fadeLength;
        o->stopAtZero_ = true;
    }
    return true;
}

bool ClipPlayer::blend(std::string_view name, float targetWeight, float fadeLength) {
    AnimationState* s = state(name);
    if (!s) return false;
    if (!std::isfinite(targetWeight)) targetWeight = 1.f;
    targetWeight = math::clamp01(targetWeight);
    if (!s->enabled_) {
        s->enabled_ = true;
        s->weight_ = 0.f;
    }
    s->targetWeight_ = targetWeight;
    // A state blended down to zero stays enabled: its time keeps moving and isPlaying() still
    // reports it, but it adds nothing to the pose and collects no events.
    s->stopAtZero_ = false;
    if (!std::isfinite(fadeLength) || fadeLength <= 0.f) {
        s->weight_ = targetWeight;
        s->fadeRate_ = 0.f;
    } else {
        s->fadeRate_ = std::abs(targetWeight - s->weight_) / fadeLength;
    }
    return true;
}

void ClipPlayer::stop() {
    for (auto& s : states_)
        stopState(*s);
}

void ClipPlayer::stop(std::string_view name) {
    if (AnimationState* s = state(name)) stopState(*s);
}

void ClipPlayer::rewind() {
    for (auto& s : states_)
        s->time_ = 0.f;
}

void ClipPlayer::rewind(std::string_view name) {
    if (AnimationState* s = state(name)) s->time_ = 0.f;
}

bool ClipPlayer::isPlaying() const {
    for (auto& s : states_)
        if (s->enabled_) return true;
    return false;
}

bool ClipPlayer::isPlaying(std::string_view name) const {
    AnimationState* s = state(name);
    return s && s->enabled_;
}

// Takes unwrapped times. An event exactly at `from` counts now and one exactly at `to` is left for
// the next span.
void ClipPlayer::collectEvents(const AnimationState& s, float from, float to,
                               std::vector<FiredEvent>& fired) const {
    const auto& events = s.clip().events();
    if (events.empty() || from == to) return;
    const float len = s.length();
    const bool forward = to > from;
    if (s.wrap_ == WrapMode::Loop && len > 0.f) {
        // Every pass over an event time fires it once: half-open spans, so a frame boundary never fires
        // twice.
        float lo = std::min(from, to), hi = std::max(from, to);
        // Loop numbers touched by the span. With a length of 2 and a step from 3.5 to 4.5 they are
        // 1 and 2, so an event at 0.25 is tried at 2.25 and 4.25 and fires once, at 4.25.
        long first = long(std::floor(lo / len)), last = long(std::floor(hi / len));
        // Over the limit, the loops nearest to `to` are kept in either direction.
        if (last - first > kMaxLoopsPerUpdate) {
            if (forward)
                first = last - kMaxLoopsPerUpdate;
            else
                last = first + kMaxLoopsPerUpdate;
        }
        for (long k0 = 0; k0 <= last - first; ++k0) {
            // Backward play walks both loops and events in reverse, so events come out in the
            // order passed if the clip lists them by time.
            long k = forward ? first + k0 : last - k0;
            for (size_t n = 0; n < events.size(); ++n) {
                const AnimationEvent& e = events[forward ? n : events.size() - 1 - n];
                float te = float(k) * len + std::min(e.time, len);
                bool hit = forward ? (te >= from && te < to) : (te <= from && te > to);
                if (hit) fired.push_back({e.method, e.arg});
            }
        }
        return;
    }
    // Clamping silences a clip that is held past its end: with length 1, a step from 0.9 to 1.2
    // becomes 0.9 to 1, and the next one becomes 1 to 1 and returns.
    from = math::clamp(from, 0.f, len);
    to = math::clamp(to, 0.f, len);
    if (from == to) return;
    for (size_t n = 0; n < events.size(); ++n) {
        const AnimationEvent& e = events[forward ? n : events.size() - 1 - n];
        float te = std::min(e.time, len);
        // The half-open span would miss an event exactly at the end it runs into, so the step that
        // arrives there takes it too.
        bool hit = forward ? ((te >= from && te < to) || (te == len && to == len))
                           : ((te <= from && te > to) || (te == 0.f && to == 0.f));
        if (hit) fired.push_back({e.method, e.arg});
    }
}

// Bindings are only ever appended, which keeps the indices stored in each state's trackBinding_
// valid.
int ClipPlayer::bindingFor(const std::string& path) {
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].path == path) return int(i);
    bindings_.push_back(Binding{path, nullptr, false});
    return int(bindings_.size() - 1);
}

void ClipPlayer::bind(AnimationState& s) {
    if (s.boundRevision_ == s.clip().revision() && s.trackBinding_.size() == s.clip().tracks().size()) return;
    s.trackBinding_.clear();
    for (const auto& t : s.clip().tracks())
        s.trackBinding_.push_back(bindingFor(t.path));
    s.boundRevision_ = s.clip().revision();
}

// The cached target is used without comparing it with `root`, so one player must serve one root.
// While the path isn't found, the search repeats on each call but warns only once.
Object* ClipPlayer::resolve(Binding& b, Transform& root) {
    if (Object* o = b.target.get()) return o;
    Transform* t = b.path.empty() ? &root : root.find(b.path);
    if (!t) {
        if (!b.warned) {
            Log::warningf("Animation on '{}': no child '{}' to animate", root.object().name(), b.path);
            b.warned = true;
        }
        return nullptr;
    }
    b.target = &t->object();
    return &t->object();
}

void ClipPlayer::update(float dt, Transform* root, std::vector<FiredEvent>& fired) {
    if (!std::isfinite(dt) || dt < 0.f) dt = 0.f;
    std::vector<AnimationState*> ended;
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled_) continue;
        if (s.fadeRate_ > 0.f) {
            float step = s.fadeRate_ * dt;
            // min and max land exactly on the target, which is what lets the equality test below
            // end the fade.
            if (s.weight_ < s.targetWeight_)
                s.weight_ = std::min(s.targetWeight_, s.weight_ + step);
            else
                s.weight_ = std::max(s.targetWeight_, s.weight_ - step);
            if (s.weight_ == s.targetWeight_) s.fadeRate_ = 0.f;
            if (s.weight_ <= 0.f && s.stopAtZero_) {
                stopState(s);
                continue;
            }
        }
        float from = s.time_;
        s.time_ += dt * s.speed_;
        // States without weight still advance, but silently.
        if (s.weight_ > 0.f) collectEvents(s, from, s.time_, fired);
        if (s.wrap_ == WrapMode::Once && (s.speed_ >= 0.f ? s.time_ >= s.length() : s.time_ < 0.f))
            ended.push_back(&s);
    }
    if (root) sample(*root);
    // Stopping rewinds to 0 and clears the weight, so it waits until the final pose has been
    // sampled.
    for (AnimationState* s : ended)
        stopState(*s);
}

void ClipPlayer::sample(Transform& root) {
    active_.clear();
    for (auto& s : states_)
        if (s->enabled_ && s->weight_ > 0.f) active_.push_back(s.get());
    // With nothing active the transforms keep their last values; no rest pose is restored.
    if (active_.empty()) return;
    // Higher layers take their weight first; lower layers share what is left.
    std::stable_sort(active_.begin(), active_.end(),
                     [](const AnimationState* a, const AnimationState* b) { return a->layer_ > b->layer_; });
    for (AnimationState* s : active_)
        bind(*s);
    // Sized only after every active state is bound, since bind() may add bindings.
    accums_.assign(bindings_.size(), Accum{});

    for (size_t i = 0; i < active_.size();) {
        size_t j = i;
        while (j < active_.size() && active_[j]->layer_ == active_[i]->layer_)
            ++j;
        // The first pass totals the layer's weights per joint and channel, because the second
        // needs the complete sums to scale each share.
        for (size_t k = i; k < j; ++k) {
            const AnimationState& s = *active_[k];
            const auto& tracks = s.clip().tracks();
            for (size_t ti = 0; ti < tracks.size(); ++ti) {
                Accum& a = accums_[size_t(s.trackBinding_[ti])];
                if (!tracks[ti].position.empty()) a.layerSum[0] += s.weight_;
                if (!tracks[ti].rotation.empty()) a.layerSum[1] += s.weight_;
                if (!tracks[ti].scale.empty()) a.layerSum[2] += s.weight_;
            }
        }
        for (size_t k = i; k < j; ++k) {
            const AnimationState& s = *active_[k];
            const float t = s.clip().wrapTime(s.time_, s.wrap_);
            const auto& tracks = s.clip().tracks();
            for (size_t ti = 0; ti < tracks.size(); ++ti) {
                const ClipTrack& tr = tracks[ti];
                Accum& a = accums_[size_t(s.trackBinding_[ti])];
                // Sums above 1 are scaled down and smaller ones are not: two states at 0.75 get
                // 0.5 each, while a lone 0.25 stays 0.25 and leaves 0.75 for lower layers.
                auto share = [&](int c) { return s.weight_ / std::max(1.f, a.layerSum[c]) * a.remaining[c]; };
                if (!tr.position.empty()) {
                    float f = share(0);
                    a.pos += tr.position.sample(t) * f;
                    a.weight[0] += f;
                }
                if (!tr.rotation.empty()) {
                    float f = share(1);
                    Quat q = tr.rotation.sample(t);
                    // q and -q are the same rotation, but adding opposite signs would cancel them,
                    // so each is flipped to the side of the running sum.
                    if (glm::dot(a.rot, q) < 0.f) q = -q;
                    a.rot = Quat(a.rot.w + q.w * f, a.rot.x + q.x * f, a.rot.y + q.y * f, a.rot.z + q.z * f);
                    a.weight[1] += f;
                }
                if (!tr.scale.empty()) {
                    float f = share(2);
                    a.scale += tr.scale.sample(t) * f;
                    a.weight[2] += f;
                }
            }
        }
        for (Accum& a : accums_)
            for (int c = 0; c < 3; ++c) {
                // Channels this layer didn't key have a zero sum and keep all their remaining
                // weight for the layers below.
                a.remaining[c] *= 1.f - std::min(1.f, a.layerSum[c]);
                a.layerSum[c] = 0.f;
            }
        i = j;
    }

    for (size_t b = 0; b < bindings_.size(); ++b) {
        const Accum& a = accums_[b];
        if (a.weight[0] <= 0.f && a.weight[1] <= 0.f && a.weight[2] <= 0.f) continue;
        Object* o = resolve(bindings_[b], root);
        if (!o) continue;
        Transform& t = o->transform();
        // Dividing by the gathered weight makes a partial total a full pose: a lone clip at 0.3
        // shows its own position, not a mix with the old one.
        if (a.weight[0] > 0.f) t.setLocalPosition(a.pos / a.weight[0]);
        // Rotations that nearly cancel have no usable direction, so the old one is kept rather
        // than normalizing a length near zero.
        if (a.weight[1] > 0.f && glm::length(a.rot) > 1e-8f) t.setLocalRotation(glm::normalize(a.rot));
        if (a.weight[2] > 0.f) t.setLocalScale(a.scale / a.weight[2]);
    }
}

} // namespace eng
