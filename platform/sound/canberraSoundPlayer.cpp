/*
 * Plays cues through one libcanberra context, created with the player and destroyed with it. If
 * creation fails the context stays null, plays return false and the beep falls back to the
 * terminal bell. Waiting for a cue turns the library's finish callback into a blocking call.
 */
#include "platform/sound/canberraSoundPlayer.h"

#include <canberra.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>

namespace platform::sound {
namespace {

// Cues share this id, which is how a later one finds or cancels the one still playing.
constexpr uint32_t CueId = 1;

struct Waiter {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  int result = CA_SUCCESS;
};

void onFinished(ca_context*, uint32_t, int errorCode, void* userdata) {
  auto* waiter = static_cast<Waiter*>(userdata);
  std::lock_guard lock(waiter->mutex);
  waiter->finished = true;
  waiter->result = errorCode;
  // Notifying under the lock keeps the waiting thread from destroying the Waiter while it is still
  // in use here.
  waiter->done.notify_all();
}

}  // namespace

struct CanberraSoundPlayer::Impl {
  ca_context* context = nullptr;
};

CanberraSoundPlayer::CanberraSoundPlayer() : impl_(std::make_unique<Impl>()) {
  if (ca_context_create(&impl_->context) != CA_SUCCESS) impl_->context = nullptr;
}

CanberraSoundPlayer::~CanberraSoundPlayer() {
  if (impl_->context) ca_context_destroy(impl_->context);
}

bool CanberraSoundPlayer::playAsync(const std::string& path, bool noInterrupt) {
  if (!impl_->context) return false;
  if (noInterrupt) {
    int playing = 0;
    if (ca_context_playing(impl_->context, CueId, &playing) == CA_SUCCESS && playing) return true;
  } else {
    ca_context_cancel(impl_->context, CueId);
  }
  // True means the cue was started, not that it played to its end.
  return ca_context_play(impl_->context, CueId, CA_PROP_MEDIA_FILENAME, path.c_str(), nullptr) ==
         CA_SUCCESS;
}

bool CanberraSoundPlayer::playAndWait(const std::string& path) {
  if (!impl_->context) return false;
  ca_proplist* props = nullptr;
  if (ca_proplist_create(&props) != CA_SUCCESS) return false;
  ca_proplist_sets(props, CA_PROP_MEDIA_FILENAME, path.c_str());
  Waiter waiter;
  int started = ca_context_play_full(impl_->context, CueId, props, onFinished, &waiter);
  ca_proplist_destroy(props);
  if (started != CA_SUCCESS) return false;
  std::unique_lock lock(waiter.mutex);
  // The predicate covers a callback that came before the wait began. The Waiter lives on this
  // stack, so returning earlier would leave the callback a dangling pointer.
  waiter.done.wait(lock, [&] { return waiter.finished; });
  return waiter.result == CA_SUCCESS;
}

void CanberraSoundPlayer::beep() {
  if (impl_->context &&
      ca_context_play(impl_->context, 0, CA_PROP_EVENT_ID, "bell", nullptr) == CA_SUCCESS) {
    return;
  }
  std::fputc('\a', stderr);
  std::fflush(stderr);
}

}  // namespace platform::sound
