#include "serial/widgets/PortOptionsSection.h"
