// replaced by the rules sources
