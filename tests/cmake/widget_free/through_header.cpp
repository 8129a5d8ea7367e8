#include "plain.h"
#include "window.h"
