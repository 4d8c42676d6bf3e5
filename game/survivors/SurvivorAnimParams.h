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

}  // namespace gw::survivor_anim
