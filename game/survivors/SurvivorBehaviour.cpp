// What a survivor does on its own: blinking, brows and gaze, symptom sounds, the turned
// survivor's attack cues, speaking, moods and the HUD pointer.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorAnimParams.h"
#include "game/ui/HintPanel.h"
#include "game/ui/MarkerPool.h"

namespace gw {

namespace {

// Animator units per second: a full brow swing from -1 to 1 takes 2 / 4 = 0.5 s, while the gaze at
// 5 covers the same span in 0.4 s.
constexpr float kBrowSpeed = 4.f;
constexpr float kLookSpeed = 5.f;
// Rolled just when the horizontal target is not zero, so a rest is followed by a fresh random pose
// rather than by a second rest.
constexpr float kRestChance = 0.2f;
// Three blinks are fired by 0.05 + 2 * 0.5 = 1.05 s after a round starts, well inside the shortest
// window of 3 s, so rounds do not overlap.
constexpr float kBlinkSpacing = 0.5f;
constexpr float kBlinkDelay = 0.05f;

// Null for an empty list, so callers must test the result. The upper bound of the integer Range is
// exclusive, which keeps the index inside the list.
AudioClipPtr RandomClip(const std::vector<AudioClipPtr>& clips) {
    if (clips.empty()) return nullptr;
    return clips[Random::Range(0, static_cast<int>(clips.size()))];
}

}  // namespace

// The three setters look the animator up on each call and do nothing when it is gone, so callers
// need no check of their own.
void Survivor::SetAnimatorFloat(int id, float value) {
    if (Animator* a = animator.Get()) a->SetFloat(id, value);
}
void Survivor::SetAnimatorBool(int id, bool value) {
    if (Animator* a = animator.Get()) a->SetBool(id, value);
}
void Survivor::SetAnimatorTrigger(int id) {
    if (Animator* a = animator.Get()) a->SetTrigger(id);
}

void Survivor::Update() {
    UpdateIdle();
}

// Order matters here: due blinks come first, so a round already begun finishes even if the
// survivor turns or dies. The turned branch then ends the frame, and the rest runs just for the
// living and fully built.
void Survivor::UpdateIdle() {
    const float t = Time::time();
    const float dt = Time::deltaTime();
    // A round's blinks close the eyes one after another; counted here rather than by a timer
    // each, so a crowd of residents blinks without a heap allocation.
    if (idle_.blinksLeft > 0 && t >= idle_.nextBlinkAt) {
        --idle_.blinksLeft;
        // Stepped from the planned time and not from t, so frame length does not stretch the
        // spacing. After a long frame the overdue blinks fire on successive frames, one in each.
        idle_.nextBlinkAt += kBlinkSpacing;
        SetAnimatorTrigger(survivor_anim::kCloseEye);
    }
    if (isTurned) {
        if (t - turnedAt > attackInterval) {
            // Doubles as the time of the last attack cue, so the first cue comes one
            // attackInterval after turning and the others follow at the same spacing.
            turnedAt = t;
            SetAnimatorTrigger(survivor_anim::kAttack);
            if (AudioSource* voice = voiceSource.Get())
                if (AudioClipPtr growl = RandomClip(growlClips)) voice->PlayOneShot(growl);
        }
        // Sounds, new blink rounds, brows and gaze stop here; the animator keeps the last brow and
        // gaze values it was given.
        return;
    }
    if (isDead || isInitializing) return;

    if (hasAudibleSymptom && t - idle_.lastSoundTime > soundInterval) {
        // Stamped before a clip is found, so a missing source or an empty set also waits a full
        // interval instead of being tried each frame.
        idle_.lastSoundTime = t;
        // SoundC wins over SoundA, and SoundA over SoundB; a survivor with several of them is
        // heard with the first match alone.
        const std::vector<AudioClipPtr>* set = Has(PossibleInfectorSymptom::SoundC)   ? &soundSetC
                                               : Has(PossibleInfectorSymptom::SoundA) ? &soundSetA
                                               : Has(PossibleInfectorSymptom::SoundB) ? &soundSetB
                                                                                      : nullptr;
        if (set)
            if (AudioSource* voice = voiceSource.Get())
                if (AudioClipPtr clip = RandomClip(*set)) {
                    voice->PlayOneShot(clip);
                    // Name and time are noted just when a clip was really played, so they never
                    // describe a silent attempt.
                    lastSoundName = clip->name();
                    lastSoundAt = t;
                }
    }

    if (t - idle_.lastBlinkTime > idle_.blinkWindow) {
        // 65% of rounds have one blink, 30% two and 5% three, with longer pauses after more
        // blinks. A roll of 0.7 gives two, at t + 0.05 and t + 0.55, and the next round 4 to 12 s
        // after t.
        const float v = Random::Value();
        if (v < 0.65f) {
            idle_.blinkCount = 1;
            idle_.blinkWindow = Random::Range(3.f, 10.f);
        } else if (v < 0.95f) {
            idle_.blinkCount = 2;
            idle_.blinkWindow = Random::Range(4.f, 12.f);
        } else {
            idle_.blinkCount = 3;
            idle_.blinkWindow = Random::Range(5.f, 14.f);
        }
        idle_.lastBlinkTime = t;
        idle_.blinksLeft = idle_.blinkCount;
        idle_.nextBlinkAt = t + kBlinkDelay;
    }

    if (t - idle_.lastBrowTime > idle_.browWindow) {
        idle_.lastBrowTime = t;
        idle_.browWindow = Random::Range(browIntervalRange.x, browIntervalRange.y);
        if (idle_.browTargetH != 0.f && Random::Value() < kRestChance) {
            idle_.browTargetH = idle_.browTargetV = 0.f;
        } else {
            // A weakened survivor never raises its brows.
            const float top = isWeakened ? 0.f : 1.f;
            idle_.browTargetH = Random::Range(-1.f, top);
            idle_.browTargetV = Random::Range(-1.f, top);
        }
    }
    // The target jumps but the shown value glides to it at a fixed speed without overshooting, so
    // this has to run each frame and not just when a target is drawn.
    idle_.browH = math::MoveTowards(idle_.browH, idle_.browTargetH, kBrowSpeed * dt);
    idle_.browV = math::MoveTowards(idle_.browV, idle_.browTargetV, kBrowSpeed * dt);
    SetAnimatorFloat(survivor_anim::kBrowHor, idle_.browH);
    SetAnimatorFloat(survivor_anim::kBrowVer, idle_.browV);

    // Same scheme as the brows with its own timer and targets; weakness does not narrow the gaze.
    if (t - idle_.lastLookTime > idle_.lookWindow) {
        idle_.lastLookTime = t;
        idle_.lookWindow = Random::Range(lookIntervalRange.x, lookIntervalRange.y);
        if (idle_.lookTargetH != 0.f && Random::Value() < kRestChance) {
            idle_.lookTargetH = idle_.lookTargetV = 0.f;
        } else {
            idle_.lookTargetH = Random::Range(-1.f, 1.f);
            idle_.lookTargetV = Random::Range(-1.f, 1.f);
        }
    }
    idle_.lookH = math::MoveTowards(idle_.lookH, idle_.lookTargetH, kLookSpeed * dt);
    idle_.lookV = math::MoveTowards(idle_.lookV, idle_.lookTargetV, kLookSpeed * dt);
    SetAnimatorFloat(survivor_anim::kLookHor, idle_.lookH);
    SetAnimatorFloat(survivor_anim::kLookVer, idle_.lookV);
}

void Survivor::Speak(const SpeechLine& speakData) {
    if (HintPanel* hint = HintPanel::Existing()) hint->ShowHint(speakData, true);
    AudioSource* voice = voiceSource.Get();
    if (isSpeaking) {
        // Without the cancel, the earlier line's timer would end the speaking pose in the middle
        // of the new line.
        DelayTimer::Cancel(idle_.speechTimer);
        if (voice) voice->Stop();
    }
    isSpeaking = true;
    AudioClipPtr clip = sex == Sex::Female ? speakData.altVoiceClip() : speakData.voiceClip();
    if (voice && clip) voice->PlayOneShot(clip);
    SetAnimatorBool(survivor_anim::kSpeak, true);
    Ref<Animator> target = animator;
    // The pose lasts as long as the clip; a line without one gets a zero delay. The callback holds
    // its own animator reference and tests it again, since the animator may be gone by then.
    idle_.speechTimer = DelayTimer::Register(
        clip ? clip->length() : 0.f,
        [this, target] {
            isSpeaking = false;
            if (Animator* a = target.Get()) a->SetBool(survivor_anim::kSpeak, false);
        },
        {}, false, false, this);
}

void Survivor::SetSad() {
    SetAnimatorBool(survivor_anim::kSad, true);
}
void Survivor::ClearSad() {
    SetAnimatorBool(survivor_anim::kSad, false);
}

void Survivor::ShowMarker() {
    MarkerPool* pool = MarkerPool::Instance();
    if (!pool) return;
    // Without an anchor the marker follows the survivor's own transform. When the pool gives none,
    // hudMarker keeps its former value.
    if (TaskMarker* marker = pool->Acquire(markerAnchor ? markerAnchor.Get() : transform()))
        hudMarker = Ref<TaskMarker>(marker);
}

}  // namespace gw
