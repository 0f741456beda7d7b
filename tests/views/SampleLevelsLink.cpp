// The example levels of make-sample-data, built here the way the tool builds them: the tool's
// own code is not part of the core library the view tests link.
#include "tool/SampleLevels.cpp"
