#include "PdfModule.h"
