/*
 * An empty body, so callers need no platform check of their own.
 */
#include "platform/console.h"

void useParentConsole()
{}
