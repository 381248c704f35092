#pragma once

// The print and the export of the editor for callers without a window: the export needs Qt
// Core only, the PDF Qt Gui.
#include "ListingExport.h"
#include "ListingPdf.h"
