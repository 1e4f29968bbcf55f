/*
 * Keeps the listener on the AudioSystem's list for just as long as it is enabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

void AudioListener::OnEnable() { world().system<AudioSystem>().add(*this); }

void AudioListener::OnDisable() { world().system<AudioSystem>().remove(*this); }

}  // namespace engine
