/*
 * Plays one audio item on one AudioSource and drives it through fades, pauses and sequence
 * elements to its end. Begin resets the run-time state and starts a first sub-item through
 * PlaySubItem; from then on Tick moves the fade, waits out gaps and starts further elements. Ends
 * found by Tick, Stop or DestroyToPool go through Finish, which runs the callback and then offers
 * the object to the pool. The playing_ flag guards that path, so a second call to Finish for the
 * same play does nothing.
 */
#include "kits/audio/AudioObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Random.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "kits/audio/AudioController.h"

namespace kits::audio {

using engine::AudioClip;
using engine::Debug;

namespace {

bool IsSequence(AudioItemLoop loop) {
    return loop == AudioItemLoop::LoopSequence || loop == AudioItemLoop::LoopSequenceShuffled ||
           loop == AudioItemLoop::LoopAllSubitems;
}

// The next sub-item: in order, or at random by weight and not the last one again.
AudioSubItem* Pick(AudioItem& item) {
    const int n = int(item.subItems.size());
    if (n == 0) return nullptr;
    // A shuffled sequence picks at random even when pickMode is Sequence. lastPick lives in the
    // item, so objects playing the same item share one position in the order; it starts at -1,
    // which makes the first ordered pick index 0.
    const bool ordered = item.loop == AudioItemLoop::LoopAllSubitems ||
                         (item.pickMode == AudioPickMode::Sequence && item.loop != AudioItemLoop::LoopSequenceShuffled);
    int pick = 0;
    if (ordered) {
        pick = (item.lastPick + 1) % n;
    } else {
        float total = 0;
        for (int i = 0; i < n; ++i)
            if (i != item.lastPick || n == 1) total += std::max(0.0f, item.subItems[size_t(i)].probability);
        // With no weight left outside the last pick, the choice falls back to plain order, which
        // also avoids drawing from an empty range.
        if (total <= 0) {
            pick = n == 1 ? 0 : (item.lastPick + 1) % n;
        } else {
            // With weights 1, 3, 2 and lastPick 0 the total is 5; r = 3.5 passes index 1, leaves
            // 0.5 and lands on index 2.
            float r = engine::Random::Range(0.0f, total);
            pick = -1;
            for (int i = 0; i < n; ++i) {
                if (i == item.lastPick && n > 1) continue;
                const float w = std::max(0.0f, item.subItems[size_t(i)].probability);
                if (w <= 0) continue;
                // Set before the test, so an r that rounding leaves at or above the last weight
                // still yields a valid index instead of -1.
                pick = i;
                if (r < w) break;
                r -= w;
            }
        }
    }
    item.lastPick = pick;
    return &item.subItems[size_t(pick)];
}

// The clip is kept in the sub-item, so later plays skip the load. Rounding matters for the silent
// clip: 0.7f is slightly below 0.7, and truncating would give 30869 samples instead of 30870. The
// result is unset when nothing loads and length is 0.
Ref<AudioClip> ResolveClip(AudioSubItem& sub) {
    if (sub.clip) return sub.clip;
    if (!sub.clipName.empty()) sub.clip = AudioClip::Load(sub.clipName);
    if (!sub.clip && sub.length > 0) {
        const int rate = 44100;
        sub.clip = AudioClip::Create(sub.clipName.empty() ? sub.item->id : sub.clipName,
                                     int(std::lround(double(sub.length) * rate)), 1, rate);
    }
    return sub.clip;
}

}  // namespace

AudioCategory* AudioObject::category() const { return item_ ? item_->category : nullptr; }

// Covers the current clip alone, not delays or later elements: 4 s into a 10 s clip at pitch 2
// gives 3 s. A pitch of zero or less gives infinity, as the end is not reached by playing
// forwards.
float AudioObject::TimeLeft() const {
    if (!playing_ || !source_) return 0;
    Ref<AudioClip> clip = source_->clip();
    if (!clip) return 0;
    const float pitch = source_->pitch();
    if (pitch <= 0) return std::numeric_limits<float>::infinity();
    return std::max(0.0f, (clip->length() - source_->time()) / pitch);
}

void AudioObject::set_volume(float v) {
    volume_ = std::max(0.0f, v);
    ApplyVolume();
}

float AudioObject::effectiveVolume() const { return volume_ * (category() ? category()->GetEffectiveVolume() : 1.0f); }

void AudioObject::set_effectiveVolume(float v) {
    const float cat = category() ? category()->GetEffectiveVolume() : 1.0f;
    // With a category volume of 0.5, asking for 0.4 stores 0.8. A silent category cannot be
    // divided by, so the value is stored as it is.
    set_volume(cat > 0 ? v / cat : v);
}

float AudioObject::GetConfiguredVolume() const {
    if (!item_) return 0;
    return item_->volume * (sub_ ? sub_->volume : 1.0f) * (category() ? category()->GetEffectiveVolume() : 1.0f);
}

void AudioObject::ApplyVolume() {
    if (!source_) return;
    source_->set_volume(effectiveVolume() * fade_ * AudioController::GetGlobalVolume());
}

void AudioObject::Begin(AudioItem* item, float playVolume, float delay, float startTime) {
    if (!source_) source_ = GetComponent<engine::AudioSource>();
    if (!source_) source_ = gameObject()->AddComponent<engine::AudioSource>();
    source_->set_playOnAwake(false);
    item_ = item;
    loop_ = item->loop;
    audioID_ = item->id;
    playVolume_ = playVolume;
    fade_ = fadeTarget_ = 1;
    fadeRate_ = 0;
    stopAfterFade_ = pauseAfterFade_ = false;
    // ResetForPool leaves these two counters alone, so they must restart here for a reused object.
    playTime_ = 0;
    elementsPlayed_ = 0;
    gap_ = -1;
    paused_ = false;
    // PlaySubItem reads item_, loop_, audioID_ and playVolume_, so they are set first. A failed
    // start leaves playing_ false without calling Finish, so no completion callback runs.
    playing_ = PlaySubItem(Pick(*item), item->delay + delay, startTime);
}

bool AudioObject::PlaySubItem(AudioSubItem* sub, float delay, float startTime) {
    sub_ = sub;
    if (!sub) return false;
    Ref<AudioClip> clip = ResolveClip(*sub);
    if (!clip) {
        Debug::LogWarning("AudioController: audio item '" + audioID_ + "' has no playable clip " + sub->clipName);
        return false;
    }
    engine::AudioSource& src = *source_;
    src.Stop();
    src.set_clip(clip);
    // Sequence modes must not loop in the source: Tick recognises the end of an element by the
    // source no longer playing.
    src.set_loop(loop_ == AudioItemLoop::LoopSubitem);
    float pitch = sub->pitch;
    // Twelve semitones double the frequency, so a randomPitch of 12 gives a factor between 0.5 and
    // 2.
    if (sub->randomPitch > 0) pitch *= std::pow(2.0f, engine::Random::Range(-sub->randomPitch, sub->randomPitch) / 12.0f);
    src.set_pitch(pitch);
    src.set_spatialBlend(item_->spatialBlend);
    src.set_minDistance(item_->minDistance);
    src.set_maxDistance(item_->maxDistance);
    float v = playVolume_ * item_->volume * sub->volume;
    // A base volume of 0.4 with randomVolume 0.25 ends between 0.3 and 0.4. The variation is drawn
    // anew for every element.
    if (sub->randomVolume > 0) v *= 1 - engine::Random::Range(0.0f, std::min(1.0f, sub->randomVolume));
    volume_ = std::max(0.0f, v);
    ApplyVolume();
    src.set_time(startTime);
    const float wait = delay + sub->delay;
    if (wait > 0) src.PlayDelayed(wait);
    else src.Play();
    ++elementsPlayed_;
    return src.isPlaying();
}

void AudioObject::Tick(double dt) {
    if (!playing_ || !source_) return;
    if (fadeRate_ > 0) {
        const float step = float(fadeRate_ * dt);
        // Snaps to the target once it is within one step, so the equality test below is exact and
        // the fade cannot overshoot.
        fade_ = std::fabs(fadeTarget_ - fade_) <= step ? fadeTarget_ : fade_ + (fadeTarget_ > fade_ ? step : -step);
        ApplyVolume();
        if (fade_ == fadeTarget_) {
            fadeRate_ = 0;
            if (stopAfterFade_) {
                Finish();
                // Finish may have reset this object or let a handler start a new sound on it, so
                // nothing after it may touch the old play.
                return;
            }
            if (pauseAfterFade_) {
                pauseAfterFade_ = false;
                paused_ = true;
                source_->Pause();
            }
        }
    }
    // Must come before the isPlaying test, or a paused source would be taken for one that ran out.
    // Play time and gaps stand still here too.
    if (paused_ || source_->HeldByPause()) return;
    playTime_ += dt;
    if (gap_ >= 0) {
        gap_ -= dt;
        if (gap_ < 0 && !PlaySubItem(Pick(*item_), 0, 0)) Finish();
        return;
    }
    if (source_->isPlaying()) return;
    // The element ran out: a sequence goes on with the next one, anything else is done.
    if (IsSequence(loop_)) {
        const int count = item_->loopSequenceCount;
        // Uses loop_, so SetPlayLoop affects a running sequence. With a count of 3, elements 1 and
        // 2 are followed by another and the third ends the play.
        if (loop_ == AudioItemLoop::LoopAllSubitems || count <= 0 || elementsPlayed_ < count) {
            // A spacing of -0.5 waits 0.5 s and a positive one adds nothing; a randomDelay of 1
            // makes that 0.5 to 1.5 s.
            double wait = std::max(0.0f, -item_->spacing);
            if (item_->randomDelay > 0) wait += engine::Random::Range(0.0f, item_->randomDelay);
            if (wait > 0) gap_ = wait;
            else if (!PlaySubItem(Pick(*item_), 0, 0)) Finish();
            return;
        }
    }
    Finish();
}

void AudioObject::Finish() {
    if (!playing_) return;
    // Cleared before the callback, so a handler calling Stop or DestroyToPool does not enter
    // Finish again.
    playing_ = false;
    paused_ = false;
    if (source_) source_->Stop();
    // Runs from a copy, so a handler that clears or replaces the member does not alter the
    // delegate being called.
    AudioObjectDelegate callback = completelyPlayedDelegate;
    if (callback) {
        try {
            callback(Ref<AudioObject>(this));
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    // A handler may hand this object back to the pool and play a new sound on it at once: that
    // sound is not this one's to end.
    if (!playing_) AudioController::ReturnToPool(this);
}

void AudioObject::Pause(float fadeOut) {
    if (!playing_ || paused_) return;
    if (fadeOut > 0) {
        fadeTarget_ = 0;
        // The rate starts from the current factor: from 0.5 over 2 s it is 0.25 per second. At
        // factor 0 the rate is 0 and Tick would skip the fade, so the pause then happens at once.
        fadeRate_ = fade_ / fadeOut;
        pauseAfterFade_ = true;
        stopAfterFade_ = false;
        if (fadeRate_ > 0) return;
    }
    paused_ = true;
    if (source_) source_->Pause();
}

void AudioObject::Unpause(float fadeIn) {
    if (!playing_) return;
    // Also calls off a pause whose fade is still running; the factor then goes back to 1, or
    // restarts from 0 with a fadeIn.
    pauseAfterFade_ = false;
    if (paused_) {
        paused_ = false;
        if (source_) source_->UnPause();
    }
    if (fadeIn > 0) FadeIn(fadeIn);
    else {
        fade_ = fadeTarget_ = 1;
        fadeRate_ = 0;
        ApplyVolume();
    }
}

void AudioObject::Stop() { Stop(AudioController::defaultFadeOut()); }

void AudioObject::Stop(float fadeOut) {
    if (!playing_) return;
    // A paused or fully faded sound has nothing to fade, and Tick cannot finish a fade whose rate
    // is 0, so it ends at once.
    if (fadeOut > 0 && !paused_ && fade_ > 0) {
        fadeTarget_ = 0;
        fadeRate_ = fade_ / fadeOut;
        stopAfterFade_ = true;
        pauseAfterFade_ = false;
        return;
    }
    StopNow();
}

void AudioObject::StopNow() { Finish(); }

void AudioObject::FadeIn(float seconds) {
    if (seconds <= 0) return;
    // Starts from silence whatever the current factor, and drops a pending stop or pause.
    fade_ = 0;
    fadeTarget_ = 1;
    fadeRate_ = 1.0f / seconds;
    stopAfterFade_ = pauseAfterFade_ = false;
    ApplyVolume();
}

void AudioObject::DestroyToPool() {
    if (pooled_flag_) return;
    // Finish hands the object to the pool itself after the callback; an idle object goes there
    // directly, without a callback.
    if (playing_) Finish();
    else AudioController::ReturnToPool(this);
}

void AudioObject::SetPlayLoop(AudioItemLoop loop) {
    loop_ = loop;
    if (source_ && playing_) source_->set_loop(loop_ == AudioItemLoop::LoopSubitem);
}

void AudioObject::ResetForPool() {
    // Keeps the next sound from reporting to the previous caller. The source itself stays for
    // Begin to reuse, without its clip.
    completelyPlayedDelegate.Clear();
    item_ = nullptr;
    loop_ = AudioItemLoop::DoNotLoop;
    sub_ = nullptr;
    audioID_.clear();
    playing_ = paused_ = false;
    fade_ = fadeTarget_ = 1;
    fadeRate_ = 0;
    stopAfterFade_ = pauseAfterFade_ = false;
    gap_ = -1;
    if (source_) {
        source_->Stop();
        source_->set_clip({});
    }
}

}  // namespace kits::audio
