#include "CoreModule.h"
