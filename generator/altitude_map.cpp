#include "altitude_map.h"
