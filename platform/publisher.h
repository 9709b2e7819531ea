#pragma once
// One moment, several listeners: a subsystem subscribes a listener and keeps
// the subscription; Publish calls every listener subscribed at that time, in
// the order they subscribed. A subscription must not outlive its publisher.
// Any thread may subscribe, unsubscribe and
// publish. Listeners run outside the publisher's lock, so they may take their
// own locks and even unsubscribe; a listener unsubscribed while a publication
// runs may still see that one publication.
//
// A single replaceable receiver (hook.h) is only for a test seam; where more
// than one subsystem follows a moment, it is published here.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

template <typename... Args>
class Publisher {
 public:
  using Listener = std::function<void(Args...)>;

  // Keeps a listener subscribed while it lives; destroying or resetting it
  // unsubscribes.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Publisher* publisher, std::shared_ptr<Listener> listener)
        : publisher_(publisher), listener_(std::move(listener)) {}
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
      if (this != &other) {
        Reset();
        publisher_ = std::exchange(other.publisher_, nullptr);
        listener_ = std::move(other.listener_);
      }
      return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset() {
      if (publisher_ && listener_) publisher_->Remove(listener_.get());
      publisher_ = nullptr;
      listener_.reset();
    }

   private:
    Publisher* publisher_ = nullptr;
    std::shared_ptr<Listener> listener_;
  };

  Publisher() = default;
  Publisher(const Publisher&) = delete;
  Publisher& operator=(const Publisher&) = delete;

  [[nodiscard]] Subscription Subscribe(Listener listener) {
    auto shared = std::make_shared<Listener>(std::move(listener));
    std::lock_guard<std::mutex> lock(lock_);
    listeners_.push_back(shared);
    return Subscription(this, std::move(shared));
  }

  // Calls every listener; returns how many were called.
  template <typename... Given>
  size_t Publish(Given&&... args) const {
    std::vector<std::shared_ptr<Listener>> current;
    {
      std::lock_guard<std::mutex> lock(lock_);
      current = listeners_;
    }
    for (const auto& listener : current) (*listener)(args...);
    return current.size();
  }

 private:
  void Remove(const Listener* listener) {
    std::lock_guard<std::mutex> lock(lock_);
    std::erase_if(listeners_, [listener](const auto& l) { return l.get() == listener; });
  }

  mutable std::mutex lock_;
  std::vector<std::shared_ptr<Listener>> listeners_;
};
