// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace tovrel::soak {

// What the soak saw: failed checks, each with the action it happened in, and
// counts of what it did, for the summary at the end.
class SoakReport {
  public:
    // Names the action under way; failures are reported against it.
    void SetContext(const QString& context) { context_ = context; }

    void Fail(const QString& what) {
        ++failureCount_;
        if (failures_.size() < kKeptFailures) failures_ << context_ + QStringLiteral(": ") + what;
    }
    int failureCount() const { return failureCount_; }
    const QStringList& failures() const { return failures_; }

    void Count(const QString& what, int by = 1) { counts_[what] += by; }
    int count(const QString& what) const { return counts_.value(what); }
    const QMap<QString, int>& counts() const { return counts_; }

  private:
    static constexpr int kKeptFailures = 25;
    QString context_;
    QStringList failures_;
    int failureCount_ = 0;
    QMap<QString, int> counts_;
};

}  // namespace tovrel::soak
