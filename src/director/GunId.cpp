#include "director/GunId.h"
