// Base of everything the scene owns (objects and components), and `Ref<T>`, the weak
// reference everyone else holds: it reads empty once its target has been destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

namespace Engine {

// Shared between an owned thing and every reference to it; cleared when the thing dies.
struct Lifeline {
    bool Alive = true;
};

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        _life->Alive = false;
        ++_destructions;
    }

    const std::shared_ptr<Lifeline>& Life() const { return _life; }
    bool IsAlive() const { return _life->Alive; }
    // How many objects have died so far: whoever keeps something derived from a set of live
    // objects can tell in one compare that none of them went away since.
    static uint64_t Destructions() { return _destructions; }

private:
    inline static uint64_t _destructions = 0;
    std::shared_ptr<Lifeline> _life = std::make_shared<Lifeline>();
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: empty reference from nullptr
    Ref(T* target) : _target(target), _life(target ? target->Life() : nullptr) {}  // NOLINT
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT

    T* Get() const { return (_life && _life->Alive) ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    // Whether this reference was made to `target`, alive or not: a bare compare for callers
    // that know by other means (Object::Destructions(), say) that the target still lives.
    bool MadeTo(const T* target) const { return _target == target; }

    // The reference as another type when the target is one, else empty.
    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

private:
    T* _target = nullptr;
    std::shared_ptr<Lifeline> _life;
};

}  // namespace Engine
