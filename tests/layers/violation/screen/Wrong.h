#pragma once

// A screen header that reaches up into the session: the layer check must refuse it.
#include "connection/ChildView.h"
