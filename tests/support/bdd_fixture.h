#pragma once
// A fresh BDD package for every test: the package is process-wide state, and
// its variable count can only grow.

#include <gtest/gtest.h>

#include <bdd.h>

class bdd_package_test : public ::testing::Test {
protected:
    void SetUp() override { bdd_init(10000, 1000); }
    // Every bdd handle of the test must be gone before the package is.
    void TearDown() override { end_package(); }
    // For tables whose rows each need a package of their own.
    static void restart_package() {
        end_package();
        bdd_init(10000, 1000);
    }

private:
    // bdd_done leaves the variable tables of the package dangling, and frees
    // them a second time when no variables were made since the last
    // bdd_init; making one first hands it live tables to free.
    static void end_package() {
        if (bdd_varnum() == 0) bdd_setvarnum(1);
        bdd_done();
    }
};
