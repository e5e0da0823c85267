// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Every item model gets a model tester in its tests: attached before the test fills or changes
// the model, it checks each signal and answer against the model contract (rows reported before
// they exist, parents that disagree with indexes, data of the wrong role ...) and fails the
// running test at the first breach.
//
//     MyModel model;
//     const auto tester = jv::test::attachModelTester(&model);
//     model.reload(...);  // checked as it happens

#include <QAbstractItemModelTester>

#include <memory>

namespace jv::test {

inline std::unique_ptr<QAbstractItemModelTester> attachModelTester(QAbstractItemModel *model)
{
    return std::make_unique<QAbstractItemModelTester>(
        model, QAbstractItemModelTester::FailureReportingMode::QtTest);
}

} // namespace jv::test
