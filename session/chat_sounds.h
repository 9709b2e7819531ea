#pragma once
// The numbers of the sound events the chat stream raises.
enum ChatSound : int {
  kSoundError = 1,
  kSoundLoginOk = 2,
  kSoundLogout = 3,
  kSoundMail = 6,
  kSoundJoinRoom = 7,
  kSoundEnters = 8,
  kSoundLeaves = 9,
  kSoundAway = 10,
  kSoundBack = 11,
  kSoundPrivateMessage = 24,
  kSoundAdvert = 27,
  kSoundInvitation = 28,
  kSoundUnknownPacket = 30,
  kSoundBuddyEnters = 32,
  kSoundBuddyLeaves = 33,
};
