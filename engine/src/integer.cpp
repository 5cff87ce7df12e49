/*
 * Creates an Integer from an int through the createWithInit helper.
 */
#include "engine/integer.h"

namespace engine {

Integer* Integer::create(int value)
{
    return createWithInit<Integer>(value);
}

}  // namespace engine
