/*
 * Builds the manifest with its processed wrapper, mdfeProc around MDFe.
 */
#include "mdfe/model/mdfe_classes.h"

namespace quinvo::mdfe {

TMDFe::TMDFe() : procMDFe("3.00", std::string("xmlns=\"") + kNamespaceMDFe + "\"", "mdfeProc", "MDFe") {}

}  // namespace quinvo::mdfe
