// The project's comment categories: the five built-in ones (colour only) and
// the writer's own, which can be renamed, recoloured and deleted while unused.
import { useState } from 'react';
import {
  BuiltInCategoryError,
  CategoryInUseError,
  dbCountCommentsByCategory,
  dbCreateCategory,
  dbGetCategories,
  dbSoftDeleteCategory,
  dbUpdateCategory,
  type LocalCommentCategory,
} from '../../data/functions';
import { useI18n } from '../../i18n';
import { useAppStore } from '../../shell/store';
import { useCommentCaps } from './useCommentContext';

const DEFAULT_COLOR = '#888888';

function defaultColor(): string {
  const value = getComputedStyle(document.documentElement).getPropertyValue('--qs-cat-default').trim();
  return /^#[0-9a-f]{6}$/i.test(value) ? value : DEFAULT_COLOR;
}

export function CategoriesSettings() {
  const { t } = useI18n();
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const caps = useCommentCaps();
  const [version, setVersion] = useState(0);
  const [editing, setEditing] = useState<{ id: string; label: string; color: string } | null>(null);
  const [newLabel, setNewLabel] = useState('');
  const [newColor, setNewColor] = useState(defaultColor);
  const toast = (title: string) => useAppStore.getState().ui.pushToast({ tone: 'info', title });
  if (!projectId) return <p>{t('categoriesSettings.noProject')}</p>;
  void version;
  const categories = dbGetCategories(projectId);
  const refresh = () => setVersion((n) => n + 1);
  const label = (c: LocalCommentCategory) => (c.builtInKey ? t(`editor.commentCategory.${c.builtInKey}`) : c.label);
  const inUse = (n: number) => t('categoriesSettings.deleteBlockedInUse').replace('{n}', String(n));

  const save = () => {
    if (!editing || !caps.canComment) return;
    const category = categories.find((c) => c.id === editing.id);
    if (!category) return;
    if (category.builtIn) dbUpdateCategory(category.id, { color: editing.color });
    else if (!editing.label.trim()) return toast(t('categoriesSettings.labelRequired'));
    else dbUpdateCategory(category.id, { label: editing.label.trim(), color: editing.color });
    setEditing(null);
    refresh();
  };
  const remove = (category: LocalCommentCategory) => {
    if (!caps.canComment) return;
    try {
      dbSoftDeleteCategory(category.id);
      refresh();
    } catch (error) {
      if (error instanceof BuiltInCategoryError) toast(t('categoriesSettings.deleteBlockedBuiltIn'));
      else if (error instanceof CategoryInUseError) toast(inUse(error.count));
      else throw error;
    }
  };
  const add = () => {
    if (!caps.canComment) return;
    if (!newLabel.trim()) return toast(t('categoriesSettings.labelRequired'));
    dbCreateCategory({ projectId, label: newLabel.trim(), color: newColor, order: categories.length });
    setNewLabel('');
    setNewColor(defaultColor());
    refresh();
  };

  return (
    <section id="comment-categories" className="categories-settings">
      <h3>{t('categoriesSettings.title')}</h3>
      <p>{t('categoriesSettings.description')}</p>
      <ul>
        {categories.map((category) => {
          const used = dbCountCommentsByCategory(category.id);
          const isEditing = editing?.id === category.id;
          return (
            <li key={category.id} data-category-id={category.id}>
              {isEditing ? (
                <>
                  <input type="color" aria-label={t('categoriesSettings.colorLabel')} value={editing.color} onChange={(e) => setEditing({ ...editing, color: e.target.value })} />
                  <input aria-label={t('categoriesSettings.labelInputLabel')} value={category.builtIn ? label(category) : editing.label} readOnly={category.builtIn} onChange={(e) => setEditing({ ...editing, label: e.target.value })} />
                  <button type="button" onClick={save}>{t('common.save')}</button>
                  <button type="button" onClick={() => setEditing(null)}>{t('common.cancel')}</button>
                </>
              ) : (
                <>
                  <span className="categories-settings__swatch" style={{ background: category.color }} aria-hidden="true" />
                  <span>{label(category)}</span>
                  {category.builtIn && <span className="categories-settings__badge">{t('categoriesSettings.builtInBadge')}</span>}
                  <span>{t('categoriesSettings.usageCount').replace('{n}', String(used))}</span>
                  <button type="button" disabled={!caps.canComment} onClick={() => setEditing({ id: category.id, label: category.label, color: category.color })}>{t('common.edit')}</button>
                  <button type="button" disabled={!caps.canComment || used > 0} title={used > 0 ? inUse(used) : t('common.delete')} onClick={() => remove(category)}>{t('common.delete')}</button>
                </>
              )}
            </li>
          );
        })}
      </ul>
      <div className="categories-settings__new">
        <input type="color" aria-label={t('categoriesSettings.colorLabel')} value={newColor} onChange={(e) => setNewColor(e.target.value)} />
        <input placeholder={t('categoriesSettings.newCategoryPlaceholder')} aria-label={t('categoriesSettings.newCategoryPlaceholder')} value={newLabel} onChange={(e) => setNewLabel(e.target.value)} onKeyDown={(e) => e.key === 'Enter' && add()} />
        <button type="button" disabled={!newLabel.trim() || !caps.canComment} onClick={add}>{t('categoriesSettings.addButton')}</button>
      </div>
    </section>
  );
}
