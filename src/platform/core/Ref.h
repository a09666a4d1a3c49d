#pragma once

#include <cassert>
#include <memory>
#include <type_traits>

namespace zv {

class Object;
class Component;

namespace detail {
/// Shared by an owned object or component and every reference to it; cleared on destruction.
struct Life {
  void* target = nullptr;
};
}  // namespace detail

/// A checked weak reference to an object or a component owned by the scene. It reads as empty
/// once its target is destroyed, so a stale pointer can never be followed.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// Refers to `target` (which must be owned by a scene) or is empty for null.
  Ref(T* target);
  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

  /// The target, or null once it has been destroyed.
  T* get() const {
    if (!m_life || !m_life->target) return nullptr;
    return m_ptr;
  }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferencing an empty or destroyed reference");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    m_life.reset();
    m_ptr = nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  std::shared_ptr<detail::Life> m_life;
  T* m_ptr = nullptr;
};

/// Something the scene owns and references can watch.
class Lifetime {
 public:
  Lifetime() : m_life(std::make_shared<detail::Life>(detail::Life{this})) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  /// Every reference to this reads as empty from now on.
  void EndLife() { m_life->target = nullptr; }
  bool alive() const { return m_life->target != nullptr; }
  const std::shared_ptr<detail::Life>& life() const { return m_life; }

 protected:
  ~Lifetime() { EndLife(); }

 private:
  std::shared_ptr<detail::Life> m_life;
};

template <typename T>
Ref<T>::Ref(T* target) {
  if (target) {
    m_life = static_cast<const Lifetime*>(target)->life();
    m_ptr = target;
  }
}

}  // namespace zv
