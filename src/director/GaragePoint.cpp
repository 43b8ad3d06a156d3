#include "director/GaragePoint.h"
