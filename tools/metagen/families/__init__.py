# The families generated from the metamodel, in the order their members appear in a class.
# A family is one module; adding one here is all it takes to generate it.
from . import (accessors, classes, classids, definitions, downcasts, factory, kinds, lists,
               navigation, oidprojections, projections, propertytypes, requiredchildren,
               viewcasts, views)

ALL = [
    propertytypes.FAMILY,
    classes.FAMILY,
    classids.FAMILY,
    definitions.FAMILY,
    factory.FAMILY,
    accessors.FAMILY,
    downcasts.FAMILY,
    views.FAMILY,
    lists.FAMILY,
    navigation.FAMILY,
    viewcasts.FAMILY,
    projections.FAMILY,
    oidprojections.FAMILY,
    kinds.FAMILY,
    requiredchildren.FAMILY,
]
