#pragma once
// A fresh BDD package for every test: the package is process-wide state, and
// its variable count can only grow.

#include <gtest/gtest.h>

#include <bdd.h>

#include "package/start.h"

class bdd_package_test : public ::testing::Test {
protected:
    void SetUp() override { bdd_init(10000, 1000); }
    // Every bdd handle of the test must be gone before the package is.
    void TearDown() override { korvel::package::shut_down(); }
    // For tables whose rows each need a package of their own.
    static void restart_package() {
        korvel::package::shut_down();
        bdd_init(10000, 1000);
    }
};
