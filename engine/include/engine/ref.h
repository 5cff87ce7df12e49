// Reference counting, the autorelease pool and the create() convention shared by every engine object.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++referenceCount_; }
    void release();
    // Schedules one release for the next drain of the pool (the end of the current frame).
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    unsigned referenceCount_ = 1;
};

// Objects waiting for their scheduled release. The director drains it after drawing each frame.
class AutoreleasePool {
public:
    static void add(Ref* object);
    // Releases every pending object, including those autoreleased while draining.
    static void drain();
    static std::size_t pendingCount();
};

// The create() convention around any of a class's init functions: value-initialise, construct, then
// initialise(object); a failed init deletes the object and yields null, a successful one hands back an
// autoreleased object.
template <class T, class Initialise>
T* createWith(Initialise&& initialise)
{
    T* object = new (std::nothrow) T();
    if (object == nullptr) {
        return nullptr;
    }
    if (!std::forward<Initialise>(initialise)(*object)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// The create() convention with init(args...).
template <class T, class... Args>
T* createWithInit(Args&&... args)
{
    return createWith<T>([&](T& object) { return object.init(std::forward<Args>(args)...); });
}

// An owning handle: holds one reference to its object while set. Setting retains the new object before the
// old one is released, so setting the object already held is safe; moving hands the reference over.
template <class T>
class Retained {
public:
    Retained() = default;
    Retained(std::nullptr_t) {}
    explicit Retained(T* object) { reset(object); }
    // Takes over a reference the caller holds already, such as the first one of an object made with new.
    static Retained adopt(T* object)
    {
        Retained handle;
        handle.object_ = object;
        return handle;
    }
    Retained(const Retained& other) { reset(other.object_); }
    Retained(Retained&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~Retained() { reset(); }

    Retained& operator=(const Retained& other)
    {
        reset(other.object_);
        return *this;
    }
    Retained& operator=(Retained&& other) noexcept
    {
        if (this != &other) {
            T* previous = std::exchange(object_, std::exchange(other.object_, nullptr));
            if (previous != nullptr) {
                previous->release();
            }
        }
        return *this;
    }
    Retained& operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    void reset(T* object = nullptr)
    {
        if (object != nullptr) {
            object->retain();
        }
        T* previous = std::exchange(object_, object);
        if (previous != nullptr) {
            previous->release();
        }
    }

    // Hands the reference to the autorelease pool and clears the handle: the object lives at least until the
    // end of the frame, so code still running in it may finish.
    void releaseThroughPool()
    {
        if (T* previous = std::exchange(object_, nullptr)) {
            previous->autorelease();
        }
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    friend bool operator==(const Retained& handle, const T* object) { return handle.object_ == object; }
    friend bool operator==(const Retained& handle, std::nullptr_t) { return handle.object_ == nullptr; }

private:
    T* object_ = nullptr;
};

}  // namespace engine
