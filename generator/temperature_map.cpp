#include "temperature_map.h"
