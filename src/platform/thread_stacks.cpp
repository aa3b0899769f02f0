/*
 * Changes the process-wide default thread stack size by way of a temporary pthread attributes
 * object.
 */
#include "platform/thread_stacks.h"

#include <pthread.h>

namespace vexilo::platform {

bool SetDefaultThreadStack(std::size_t bytes) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  // A size refused here, such as one below PTHREAD_STACK_MIN, never reaches the process default.
  const bool set = pthread_attr_setstacksize(&attributes, bytes) == 0 &&
                   pthread_setattr_default_np(&attributes) == 0;
  pthread_attr_destroy(&attributes);
  return set;
}

}  // namespace vexilo::platform
