// An owner for the pictures of a tree or list.
#pragma once

#include "win/handle.h"

#include <commctrl.h>

namespace kiv::win
{

namespace closers
{
inline void Images(HIMAGELIST images)
{
    ImageList_Destroy(images);
}
} // namespace closers

using ImageList = Owned<HIMAGELIST, closers::Images>;

} // namespace kiv::win
