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

// Replaces a retained pointer: retains the new object before releasing the old one.
template <class T>
void assignRetained(T*& slot, T* object)
{
    if (object != nullptr) {
        object->retain();
    }
    if (slot != nullptr) {
        slot->release();
    }
    slot = object;
}

}  // namespace engine
