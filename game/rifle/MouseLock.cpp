/*
 * Sets the flag, then derives the lock from the visibility the cursor reports.
 */
#include "game/rifle/MouseLock.h"

#include "engine/input/Cursor.h"

void MouseLock::SetMouseLocked(bool locked) {
    MouseLocked = locked;
    eng::Cursor::setVisible(!locked);
    eng::Cursor::setLocked(!eng::Cursor::visible());
}
