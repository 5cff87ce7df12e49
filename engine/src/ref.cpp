/*
 * Counts references and deletes an object when its count reaches zero; autorelease puts off one
 * release by listing the object until drain.
 */
#include "engine/ref.h"

#include <vector>

namespace engine {

namespace {

std::vector<Ref*>& pendingReleases()
{
    static std::vector<Ref*> pending;
    return pending;
}

}  // namespace

void Ref::release()
{
    if (--referenceCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease()
{
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Ref* object)
{
    pendingReleases().push_back(object);
}

void AutoreleasePool::drain()
{
    std::vector<Ref*> batch;
    while (!pendingReleases().empty()) {
        // The list is swapped out because a release may autorelease further objects, which the
        // outer loop then picks up.
        batch.swap(pendingReleases());
        for (Ref* object : batch) {
            object->release();
        }
        batch.clear();
    }
}

std::size_t AutoreleasePool::pendingCount()
{
    return pendingReleases().size();
}

}  // namespace engine
