#pragma once
// The central customer database as the judge of the internet connection.
namespace quinvo {
class TMD_KTW;
}

namespace quinvo::invoicing {

// Whether the central database answers: its connection answers a ping, or a
// query on it returns a row. Any error, or no module, counts as no answer.
bool CentralDatabaseAnswers(TMD_KTW* central);

}  // namespace quinvo::invoicing
