#pragma once
// libmdb's header includes glib inside its extern "C" block, which breaks
// glib's C++ parts; including glib first keeps them out of that block.

#include <glib.h>
#include <mdbtools.h>
