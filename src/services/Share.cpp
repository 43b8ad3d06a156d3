/*
 * Registers no methods by name, as the marker has none to offer.
 */
#include "services/Share.h"

void Share::Declare(Declarations<Share>&) {}
