#pragma once
#include "plain.h"
#include <QDialog>
