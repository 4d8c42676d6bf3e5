#pragma once
// The animator parameters a survivor drives, hashed once.
#include "engine/anim/Animator.h"

namespace gw::survivor_anim {

inline const int kSpeed = Animator::StringToHash("Speed");
inline const int kZombie = Animator::StringToHash("Zombie");
inline const int kAttack = Animator::StringToHash("Attack");
inline const int kSpeak = Animator::StringToHash("Speak");
inline const int kCloseEye = Animator::StringToHash("CloseEye");
inline const int kLookHor = Animator::StringToHash("LookHor");
inline const int kLookVer = Animator::StringToHash("LookVer");
inline const int kBrowHor = Animator::StringToHash("BrowHor");
inline const int kBrowVer = Animator::StringToHash("BrowVer");
inline const int kSad = Animator::StringToHash("Sad");
// Poses: seated (the hips down on a seat behind, knees bent) and hands raised over the head.
// The poser also takes them by itself at a PoseSpot.
inline const int kSit = Animator::StringToHash("Sit");
inline const int kHandsUp = Animator::StringToHash("HandsUp");

}  // namespace gw::survivor_anim
