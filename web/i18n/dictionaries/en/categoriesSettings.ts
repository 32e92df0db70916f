import type { Dictionary } from '../../deepMerge';

const categoriesSettings: Dictionary = {
  title: "Comment categories",
  description: "Categories color-code comments in this project. Built-in 5 cannot be renamed or deleted; pick any color or add your own.",
  noProject: "Open a project to manage its categories.",
  newCategoryPlaceholder: "New category name",
  addButton: "Add",
  builtInBadge: "Built-in",
  usageCount: "used in {n}",
  labelRequired: "Category name is required",
  labelInputLabel: "Category name",
  colorLabel: "Category color",
  deleteBlockedBuiltIn: "Built-in categories cannot be deleted",
  deleteBlockedInUse: "Used in {n} comments — reassign them first",
};

export default categoriesSettings;
