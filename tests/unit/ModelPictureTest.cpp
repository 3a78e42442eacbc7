#include "core/model/IconNames.h"

#include <gtest/gtest.h>

// The model name comes from the network: only the model table's names
// become picture file names; any other gives none (the application's icon
// is shown instead).
TEST(ModelPicture, OnlyKnownModelsNameAPicture)
{
    for (const char* model : {"../../../etc/passwd", "Torvik Duo/../x", "torvik duo", "", "SK\n"})
    {
        wxString name = model;
        EXPECT_EQ("", IconNames::DeviceModel(name)) << model;
    }
    wxString known = "Torvik Quint";
    EXPECT_EQ("Torvik_Quint_48x48.png", IconNames::DeviceModel(known));
}
