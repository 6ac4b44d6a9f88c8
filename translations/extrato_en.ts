<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>ExceptionGuard</name>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Unknown error.</translation>
    </message>
</context>
<context>
    <name>FieldLabel</name>
    <message>
        <source>Valor</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>Entry type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Solução</source>
        <translation>Solution</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Obj. Custo</source>
        <translation>Cost Obj.</translation>
    </message>
    <message>
        <source>Conta Contábil</source>
        <translation>Ledger account</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>Id</translation>
    </message>
    <message>
        <source>Data Criação</source>
        <translation>Created on</translation>
    </message>
    <message>
        <source>Usuário Criação</source>
        <translation>Created by</translation>
    </message>
    <message>
        <source>Dt Conciliação</source>
        <translation>Reconciled on</translation>
    </message>
    <message>
        <source>Usuário Conciliação</source>
        <translation>Reconciled by</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Lançamentos</source>
        <translation>Entries</translation>
    </message>
    <message>
        <source>Total Débito</source>
        <translation>Total debit</translation>
    </message>
    <message>
        <source>Total Crédito</source>
        <translation>Total credit</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>D/C</source>
        <translation>D/C</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Company name</translation>
    </message>
    <message>
        <source>Empenho</source>
        <translation>Commitment</translation>
    </message>
    <message>
        <source>Número Conta</source>
        <translation>Account number</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
</context>
<context>
    <name>FieldValue</name>
    <message>
        <source>Débito</source>
        <translation>Debit</translation>
    </message>
    <message>
        <source>Crédito</source>
        <translation>Credit</translation>
    </message>
    <message>
        <source>Aberto</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Divergente</source>
        <translation>Mismatched</translation>
    </message>
    <message>
        <source>Conciliado</source>
        <translation>Reconciled</translation>
    </message>
    <message>
        <source>Automático</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
</context>
<context>
    <name>ImportMessages</name>
    <message>
        <source>Crédito</source>
        <translation>Credit</translation>
    </message>
    <message>
        <source>Débito</source>
        <translation>Debit</translation>
    </message>
    <message>
        <source>Histórico Bancário %1 não cadastrado!</source>
        <translation>Bank entry type %1 is not registered!</translation>
    </message>
    <message>
        <source>O Histórico Bancário %1 não tem Espécie de Movimento configurada! Escolha outro histórico de %2.</source>
        <translation>Bank entry type %1 has no movement kind set up! Choose another %2 entry type.</translation>
    </message>
    <message>
        <source>O Histórico Bancário %1 tem Espécie de Movimento de %2 e não pode ser o Histórico de %3! Por favor, verifique!</source>
        <translation>Bank entry type %1 has a %2 movement kind and cannot be the %3 entry type! Please check!</translation>
    </message>
    <message>
        <source>Já existe correspondência para esse histórico neste banco!</source>
        <translation>This bank already has a correspondence for this text!</translation>
    </message>
    <message>
        <source>Já existe correspondência para esse histórico neste banco, fora de uso! Coloque-a em uso no Cadastro de Bancos na Guia Extrato Bancário.</source>
        <translation>This bank already has a correspondence for this text, out of use! Put it back in use in the Bank register, Bank Statement tab.</translation>
    </message>
    <message>
        <source>Informe o histórico do banco!</source>
        <translation>Enter the bank&apos;s text!</translation>
    </message>
    <message>
        <source>O histórico do banco tem no máximo %1 caracteres!</source>
        <translation>The bank&apos;s text has at most %1 characters!</translation>
    </message>
    <message>
        <source>Banco %1 não cadastrado!</source>
        <translation>Bank %1 is not registered!</translation>
    </message>
    <message>
        <source>Informe o Histórico Bancário de Crédito, o de Débito ou ambos!</source>
        <translation>Enter the credit entry type, the debit entry type or both!</translation>
    </message>
    <message>
        <source>Processo Cancelado!</source>
        <translation>Process cancelled!</translation>
    </message>
    <message>
        <source> ATENÇÃO: este arquivo contem lançamentos do(s) dia(s) </source>
        <translation> WARNING: this file holds entries of the reconciled day(s) </translation>
    </message>
    <message>
        <source> conciliado(s). É Necessário Desfazer a Conciliação Manualmente. Por favor verifique!</source>
        <translation>. The reconciliation must be undone by hand. Please check!</translation>
    </message>
    <message>
        <source>Já existe um Extrato Importado para a data </source>
        <translation>An imported statement already exists for </translation>
    </message>
    <message>
        <source> nesta mesma Conta Corrente! É necessário excluí-lo</source>
        <translation> on this checking account! It must be deleted</translation>
    </message>
    <message>
        <source>para conseguir importa-lo novamete! Por favor, verifique!</source>
        <translation>before it can be imported again! Please check!</translation>
    </message>
    <message>
        <source>Arquivo Importado com Sucesso! </source>
        <translation>File imported successfully! </translation>
    </message>
    <message>
        <source>Arquivo Importado com Sucesso!</source>
        <translation>File imported successfully!</translation>
    </message>
    <message>
        <source> ATENÇÃO: este arquivo continha lançamentos do dia </source>
        <translation> WARNING: this file held entries of </translation>
    </message>
    <message>
        <source> e por isso a conciliação deste dia foi aberta, por favor, verifique o mesmo e o concilie novamente!</source>
        <translation>, so that day&apos;s reconciliation was reopened; please check it and reconcile it again!</translation>
    </message>
    <message>
        <source>Outra importação de extrato está em andamento neste banco de dados. Aguarde o término dela e importe o arquivo novamente.</source>
        <translation>Another statement import is running on this database. Wait for it to finish and import the file again.</translation>
    </message>
    <message>
        <source>Saldo inicial do arquivo (%1) difere do saldo final do dia %2 (%3): diferença %4. Pode faltar um arquivo entre %5 e %6.</source>
        <translation>The file&apos;s opening balance (%1) differs from the closing balance of %2 (%3): difference %4. A file between %5 and %6 may be missing.</translation>
    </message>
    <message>
        <source>Saldo inicial informado no arquivo (%1) não confere com o saldo final menos os lançamentos (%2): a continuidade usa %2.</source>
        <translation>The opening balance the file states (%1) does not match the closing balance less the entries (%2): continuity uses %2.</translation>
    </message>
    <message>
        <source> O banco informa como saldo inicial o saldo do fim do dia %1.</source>
        <translation> The bank states as opening balance the balance at the end of %1.</translation>
    </message>
    <message>
        <source>A Espécie de Movimento </source>
        <translation>Movement kind </translation>
    </message>
    <message>
        <source> não foi Cadastrada. Por favor, verifique!</source>
        <translation> is not registered. Please check!</translation>
    </message>
    <message>
        <source>Processo Cancelado!
 ATENÇÃO: este arquivo contem lançamentos do(s) dia(s) </source>
        <translation>Process cancelled!
 WARNING: this file holds entries of the reconciled day(s) </translation>
    </message>
</context>
<context>
    <name>ImportProgressDialog</name>
    <message>
        <source>Importação de Extrato Bancário</source>
        <translation>Bank statement import</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Lendo o arquivo...</source>
        <translation>Reading the file...</translation>
    </message>
    <message>
        <source>Gravando as linhas do arquivo...</source>
        <translation>Saving the file&apos;s lines...</translation>
    </message>
    <message>
        <source>Validando as linhas importadas...</source>
        <translation>Checking the imported lines...</translation>
    </message>
    <message>
        <source>Gravando o extrato bancário...</source>
        <translation>Saving the bank statement...</translation>
    </message>
    <message>
        <source>Gravação do extrato cancelada. Nenhum lançamento foi gravado.</source>
        <translation>Saving of the statement cancelled. No entry was saved.</translation>
    </message>
    <message>
        <source>Importação do arquivo cancelada. Nenhuma linha foi importada.</source>
        <translation>Import of the file cancelled. No line was imported.</translation>
    </message>
</context>
<context>
    <name>InconsistencyTexts</name>
    <message>
        <source>Arquivo Inválido! Código do Banco não Confere!</source>
        <translation>Invalid file! The bank code does not match!</translation>
    </message>
    <message>
        <source>Verificar se o banco informado no arquivo é o %1 - %2.</source>
        <translation>Check whether the bank given in the file is %1 - %2.</translation>
    </message>
    <message>
        <source>A Conta Corrente informada na tela é diferente da que está no arquivo (%1)!</source>
        <translation>The checking account chosen on the screen differs from the one in the file (%1)!</translation>
    </message>
    <message>
        <source>Voltar na tela principal e informar a Conta Corrente correta.</source>
        <translation>Go back to the main screen and choose the right checking account.</translation>
    </message>
    <message>
        <source>Agência não configurada no Sistema!</source>
        <translation>Branch not set up in the system!</translation>
    </message>
    <message>
        <source>Cadastrar a Agência %1 no Cadastro de Agência.</source>
        <translation>Register branch %1 in the branch register.</translation>
    </message>
    <message>
        <source>Conta Corrente não configurada no Sistema!</source>
        <translation>Checking account not set up in the system!</translation>
    </message>
    <message>
        <source>Cadastrar a Conta Corrente %1 no Cadastro de Conta Corrente.</source>
        <translation>Register checking account %1 in the checking account register.</translation>
    </message>
    <message>
        <source>Histórico Bancário não configurado no Sistema!</source>
        <translation>Bank entry type not set up in the system!</translation>
    </message>
    <message>
        <source>Cadastrar o Histórico Bancário Correspondente de %1 no Cadastro de Bancos na Guia Extrato Bancário, para o histórico %2 e Banco %3.</source>
        <translation>Register the matching bank entry type for %1 in the bank register, Bank statement tab, for entry %2 and bank %3.</translation>
    </message>
    <message>
        <source>Espécie de Movimento Inválida!</source>
        <translation>Invalid kind of movement!</translation>
    </message>
    <message>
        <source>A Espécie de Movimento encontrada para o histórico %1 é %2. Esta não confere com a espécie %3 configurada no Sistema para o Histórico Correspondente %4. É necessário reconfigurar!</source>
        <translation>The kind of movement found for entry %1 is %2. It does not match the kind %3 set up in the system for the matching entry type %4. It must be set up again!</translation>
    </message>
    <message>
        <source>Histórico Bancário de %1 não configurado no Sistema!</source>
        <translation>Bank entry type for %1 not set up in the system!</translation>
    </message>
    <message>
        <source>Cadastrar o Histórico de %1 no Cadastro de Bancos na Guia Extrato Bancário para o campo %2, para o histórico %3 e Banco %4.</source>
        <translation>Register the entry type for %1 in the bank register, Bank statement tab, for field %2, for entry %3 and bank %4.</translation>
    </message>
    <message>
        <source>Já Existe Extrato Bancário para essa Data e Conta!</source>
        <translation>A bank statement already exists for this date and account!</translation>
    </message>
    <message>
        <source>Excluir o Extrato existente para a data %1 e Conta %2.</source>
        <translation>Delete the existing statement of %1 for account %2.</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Espécie de Movimento</source>
        <translation>Kind of movement</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>Entry type</translation>
    </message>
    <message>
        <source>Saldo</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>Débito</source>
        <translation>Debit</translation>
    </message>
    <message>
        <source>Crédito</source>
        <translation>Credit</translation>
    </message>
</context>
<context>
    <name>MensagemLancamento</name>
    <message>
        <source>O Extrato Bancário não está em aberto. O Histórico não pode ser alterado. !</source>
        <translation>The bank statement is not open. The entry type cannot be changed.</translation>
    </message>
    <message>
        <source>Histórico Bancário inexistente !</source>
        <translation>No such bank entry type!</translation>
    </message>
    <message>
        <source>O Histórico não pode ser alterado pois o novo historico Gera Crédito Indefinido, divergindo do anterior! Faça um novo lançamento</source>
        <translation>The entry type cannot be changed: the new one creates an undefined credit, unlike the previous one. Make a new entry.</translation>
    </message>
    <message>
        <source>O Histórico não pode ser alterado pois o novo historico Não Gera Crédito Indefinido, divergindo do anterior! Faça um novo lançamento</source>
        <translation>The entry type cannot be changed: the new one creates no undefined credit, unlike the previous one. Make a new entry.</translation>
    </message>
    <message>
        <source>Empenho não encontrado!!</source>
        <translation>Commitment not found!</translation>
    </message>
    <message>
        <source>Empenho Desativado!!</source>
        <translation>Commitment deactivated!</translation>
    </message>
    <message>
        <source>Empenho não ativado para Financeiro!!</source>
        <translation>Commitment not enabled for Finance!</translation>
    </message>
    <message>
        <source>Objeto de Custo não esta Ativo !</source>
        <translation>The cost object is not active!</translation>
    </message>
    <message>
        <source>Objeto de Custo não cadastrado ou não pertence a Conta Contábil informada !</source>
        <translation>Cost object not registered or not of the ledger account given!</translation>
    </message>
    <message>
        <source>Cliente não encontrado!</source>
        <translation>Customer not found!</translation>
    </message>
    <message>
        <source>Espécie de Movimento inexistente !</source>
        <translation>No such kind of movement!</translation>
    </message>
    <message>
        <source>Espécie de Movimento não informada !</source>
        <translation>Kind of movement not given!</translation>
    </message>
    <message>
        <source>Valor inválido. !</source>
        <translation>Invalid amount.</translation>
    </message>
    <message>
        <source>Quando a Origem foi Automático, Só é pemitido alterar o Histórico para o mesmo tipo de Espécie do Histórico anterior. Verifique!</source>
        <translation>When the source is Automatic, the entry type may only be changed to one of the same kind as before. Please check!</translation>
    </message>
    <message>
        <source>Empenho não permitido!<byte value="xd"/>O Histórico informado gera Movimento Bancário porém o Empenho não permite essa geração.</source>
        <translation>Commitment not allowed!<byte value="xd"/>The entry type given creates a bank movement, but the commitment does not allow it.</translation>
    </message>
    <message>
        <source>Objeto de Custo não cadastrado ou não pertence ao empenho informado !</source>
        <translation>Cost object not registered or not of the commitment given!</translation>
    </message>
    <message>
        <source>Objeto de Custo não cadastrado ou não pertence à Conta Contábil informada !</source>
        <translation>Cost object not registered or not of the ledger account given!</translation>
    </message>
    <message>
        <source>Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! </source>
        <translation>Cost object not allowed for this ledger account! Check the allocation table.</translation>
    </message>
    <message>
        <source>Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário configurá-la no cadastro de Plano de Contas! </source>
        <translation>Ledger account invalid, of another company or not visible in the Finance module! It must be set up in the chart of accounts.</translation>
    </message>
</context>
<context>
    <name>Query</name>
    <message>
        <source>Não é possível alterar uma consulta somente leitura.</source>
        <translation>A read-only query cannot be changed.</translation>
    </message>
    <message>
        <source>Não é possível incluir numa consulta somente leitura.</source>
        <translation>Nothing can be added to a read-only query.</translation>
    </message>
    <message>
        <source>Não há registro para excluir.</source>
        <translation>There is no record to delete.</translation>
    </message>
    <message>
        <source>Não é possível excluir numa consulta somente leitura.</source>
        <translation>Nothing can be deleted from a read-only query.</translation>
    </message>
</context>
<context>
    <name>RB_Inconsistencias</name>
    <message>
        <source>Relatório de Inconsistências</source>
        <translation>Inconsistency report</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Solução</source>
        <translation>Solution</translation>
    </message>
    <message>
        <source>Tipo:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>Documento:</source>
        <translation>Document:</translation>
    </message>
    <message>
        <source>Histórico:</source>
        <translation>Entry type:</translation>
    </message>
    <message>
        <source>Número de inconsistências encontradas: </source>
        <translation>Inconsistencies found: </translation>
    </message>
    <message>
        <source>Usuário:</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
</context>
<context>
    <name>ReportDevices</name>
    <message>
        <source>Não foi possível gravar o arquivo %1.</source>
        <translation>The file %1 could not be written.</translation>
    </message>
    <message>
        <source>Não foi possível imprimir o relatório.</source>
        <translation>The report could not be printed.</translation>
    </message>
</context>
<context>
    <name>ReportViewer</name>
    <message>
        <source>Nenhuma página</source>
        <translation>No page</translation>
    </message>
</context>
<context>
    <name>TF_CadastroCorrespondencia</name>
    <message>
        <source>Crédito</source>
        <translation>Credit</translation>
    </message>
    <message>
        <source>Débito</source>
        <translation>Debit</translation>
    </message>
    <message>
        <source>sem Espécie de Movimento</source>
        <translation>no kind of movement</translation>
    </message>
    <message>
        <source>Cadastrar Correspondência</source>
        <translation>Register correspondence</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Histórico do Banco</source>
        <translation>Bank&apos;s entry text</translation>
    </message>
    <message>
        <source>Busca</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Histórico exato</source>
        <translation>Exact entry text</translation>
    </message>
    <message>
        <source>Históricos que começam com o texto</source>
        <translation>Entry texts starting with the text</translation>
    </message>
    <message>
        <source>Histórico de Crédito</source>
        <translation>Credit entry type</translation>
    </message>
    <message>
        <source>Histórico de Débito</source>
        <translation>Debit entry type</translation>
    </message>
    <message>
        <source>Pesquisar Histórico Bancário</source>
        <translation>Search bank entry type</translation>
    </message>
    <message>
        <source>Em uso</source>
        <translation>In use</translation>
    </message>
    <message>
        <source>Histórico Bancário não cadastrado</source>
        <translation>Bank entry type not registered</translation>
    </message>
</context>
<context>
    <name>TF_DetailGrid5</name>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modify</translation>
    </message>
</context>
<context>
    <name>TF_EntryGrid5</name>
    <message>
        <source>&amp;Pesquisa</source>
        <translation>&amp;Search</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical information</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TF_ExtratoBancario</name>
    <message>
        <source>Lançamento de Extrato Bancário</source>
        <translation>Bank statement</translation>
    </message>
    <message>
        <source>Importar Extrato Bancário</source>
        <translation>Import bank statement</translation>
    </message>
    <message>
        <source>&amp;Desfazer Conciliação</source>
        <translation>&amp;Undo reconciliation</translation>
    </message>
    <message>
        <source>Pesquisa a conta corrente (F3)</source>
        <translation>Search the checking account (F3)</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Checking account</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>a</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Desfazer I&amp;mportar</source>
        <translation>Undo i&amp;mport</translation>
    </message>
    <message>
        <source>I&amp;mportar</source>
        <translation>I&amp;mport</translation>
    </message>
    <message>
        <source>Det&amp;alhes</source>
        <translation>Det&amp;ails</translation>
    </message>
    <message>
        <source>Número de conta inválido</source>
        <translation>Invalid account number</translation>
    </message>
    <message>
        <source>Conta não encontrada ou não pertence a esta empresa! Por favor, verifique!</source>
        <translation>Account not found or not of this company! Please check!</translation>
    </message>
    <message>
        <source>Conta não encontrada! Por favor, verifique!</source>
        <translation>Account not found! Please check!</translation>
    </message>
    <message>
        <source>Deseja desfazer a importação do arquivo de extrato bancário do dia : %1 ?</source>
        <translation>Undo the import of the bank statement file of %1?</translation>
    </message>
    <message>
        <source>Exclusão do extrato bancário concluído! </source>
        <translation>Bank statement deleted!</translation>
    </message>
    <message>
        <source>Deseja desfazer a conciliação?</source>
        <translation>Undo the reconciliation?</translation>
    </message>
</context>
<context>
    <name>TF_ExtratoBancarioDetalhe</name>
    <message>
        <source>Detalhes Lançamento de Extrato Bancário</source>
        <translation>Bank statement details</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Checking account</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Aberto</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Conciliado</source>
        <translation>Reconciled</translation>
    </message>
    <message>
        <source>Divergente</source>
        <translation>Mismatched</translation>
    </message>
    <message>
        <source>Inclui itens de Critério</source>
        <translation>Add lines</translation>
    </message>
    <message>
        <source>Altera item de Critério</source>
        <translation>Change the line</translation>
    </message>
    <message>
        <source>Exclui item de Critério</source>
        <translation>Delete the line</translation>
    </message>
    <message>
        <source>Não existe nenhum registro para ser excluído!</source>
        <translation>There is no record to delete!</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Warning ::.</translation>
    </message>
    <message>
        <source>Este lançamento foi alterado ou excluído em outra estação depois de lido, e a sua alteração não foi gravada. A tela mostra agora o que está gravado; verifique e refaça a alteração.</source>
        <translation>This entry was changed or deleted at another workstation after it was read, and your change was not saved. The screen now shows what is saved; check it and make your change again.</translation>
    </message>
</context>
<context>
    <name>TF_ExtratoBancarioImportacaoExtrato</name>
    <message>
        <source>Importação de Extrato</source>
        <translation>Statement import</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Checking account</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Alterar</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Próxima inconsistência (F3)</source>
        <translation>Next inconsistency (F3)</translation>
    </message>
    <message>
        <source>Totais</source>
        <translation>Totals</translation>
    </message>
    <message>
        <source>Lançamentos</source>
        <translation>Entries</translation>
    </message>
    <message>
        <source>Débito</source>
        <translation>Debit</translation>
    </message>
    <message>
        <source>Crédito</source>
        <translation>Credit</translation>
    </message>
    <message>
        <source>Extrato Importado com Inconsistências! Por favor verifique!</source>
        <translation>Statement imported with inconsistencies! Please check!</translation>
    </message>
    <message>
        <source>Extrato Importado com Sucesso!</source>
        <translation>Statement imported successfully!</translation>
    </message>
    <message>
        <source>Não existe Inconsistências</source>
        <translation>There are no inconsistencies</translation>
    </message>
    <message>
        <source>Deseja realmente sair sem gravar o extrato importado?</source>
        <translation>Really leave without saving the imported statement?</translation>
    </message>
    <message>
        <source>Saldos do arquivo</source>
        <translation>File balances</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Saldo inicial</source>
        <translation>Opening balance</translation>
    </message>
    <message>
        <source>Créditos</source>
        <translation>Credits</translation>
    </message>
    <message>
        <source>Débitos</source>
        <translation>Debits</translation>
    </message>
    <message>
        <source>Saldo final</source>
        <translation>Closing balance</translation>
    </message>
    <message>
        <source>Diferença</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>confere</source>
        <translation>matches</translation>
    </message>
</context>
<context>
    <name>TF_ExtratoBancarioImportar</name>
    <message>
        <source>Selecione o arquivo a ser importado</source>
        <translation>Choose the file to import</translation>
    </message>
    <message>
        <source>Arquivos Texto (*.ret)</source>
        <translation>Text files (*.ret)</translation>
    </message>
    <message>
        <source>Arquivos Texto (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>Arquivos OFX (*.ofx)</source>
        <translation>OFX files (*.ofx)</translation>
    </message>
    <message>
        <source>Todos (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>O endereço do documento do layout TXT não está configurado.</source>
        <translation>The address of the TXT layout document is not set up.</translation>
    </message>
    <message>
        <source>O documento do layout TXT não foi encontrado: </source>
        <translation>The TXT layout document was not found: </translation>
    </message>
    <message>
        <source>Não foi possível abrir o documento do layout TXT: </source>
        <translation>The TXT layout document could not be opened: </translation>
    </message>
    <message>
        <source>ATENÇÃO! A Data Inicial deve ser menor ou igual a Data Final. Por favor verifique.</source>
        <translation>ATTENTION! The start date must not be after the end date. Please check.</translation>
    </message>
    <message>
        <source>É necessário informar um arquivo para ser importado !</source>
        <translation>A file to import must be given!</translation>
    </message>
    <message>
        <source>Arquivo Inexistente !</source>
        <translation>No such file!</translation>
    </message>
    <message>
        <source>Não existe dados para o período selecionado.! </source>
        <translation>There are no data for the period chosen.</translation>
    </message>
</context>
<context>
    <name>TF_ExtratoBancarioRelatorio</name>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Listagem Lançamento de Extrato Bancário</source>
        <translation>Bank statement listing</translation>
    </message>
    <message>
        <source>Banco:</source>
        <translation>Bank:</translation>
    </message>
    <message>
        <source>Agência:</source>
        <translation>Branch:</translation>
    </message>
    <message>
        <source>Conta:</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Lançamento</source>
        <translation>Entries</translation>
    </message>
    <message>
        <source>Total Débito</source>
        <translation>Total debit</translation>
    </message>
    <message>
        <source>Total Crédito</source>
        <translation>Total credit</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Data Criação</source>
        <translation>Created on</translation>
    </message>
    <message>
        <source>Usuário Criação</source>
        <translation>Created by</translation>
    </message>
    <message>
        <source>Dt.</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
    <message>
        <source>Conferência Extrato Bancário</source>
        <translation>Bank statement check</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Data:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>Conta Corrente:</source>
        <translation>Checking account:</translation>
    </message>
    <message>
        <source>Situação:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>Entry type</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Conta Contábil</source>
        <translation>Ledger account</translation>
    </message>
    <message>
        <source>Objeto</source>
        <translation>Object</translation>
    </message>
    <message>
        <source>Usuário:</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>Imprime Extrato Bancário</source>
        <translation>Print bank statement</translation>
    </message>
    <message>
        <source>Relatório</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Listagem</source>
        <translation>Listing</translation>
    </message>
    <message>
        <source>Conferência</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Usuário: </source>
        <translation>User: </translation>
    </message>
</context>
<context>
    <name>TF_PesquisaBase</name>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Table</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaPorColuna</name>
    <message>
        <source>Comparação desconhecida: %1</source>
        <translation>Unknown comparison: %1</translation>
    </message>
    <message>
        <source>Escolha a coluna da pesquisa.</source>
        <translation>Choose the column to search.</translation>
    </message>
</context>
<context>
    <name>TF_Preview</name>
    <message>
        <source>Salvar relatório</source>
        <translation>Save report</translation>
    </message>
    <message>
        <source>Arquivo PDF (*.pdf)</source>
        <translation>PDF file (*.pdf)</translation>
    </message>
</context>
<context>
    <name>TF_Print_Form5</name>
    <message>
        <source>Exportação concluída! 
Deseja visualizar a planilha?</source>
        <translation>Export finished! 
Open the spreadsheet?</translation>
    </message>
    <message>
        <source>.:: Processo Concluído ::.</source>
        <translation>.:: Process finished ::.</translation>
    </message>
    <message>
        <source>Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.</source>
        <translation>Error creating the file! Please check that Office or OpenOffice is installed.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar o Microsoft Excel ou o OpenOffice.
Verifique se algum destes softwares estão instalado!</source>
        <translation>Microsoft Excel or OpenOffice could not be started.
Check that one of them is installed!</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Warning ::.</translation>
    </message>
    <message>
        <source>O Arquivo informado já existe. 
Deseja sobrescrever o arquivo existente?</source>
        <translation>The file given already exists. 
Overwrite the existing file?</translation>
    </message>
    <message>
        <source>Relatório exportado com sucesso</source>
        <translation>Report exported successfully</translation>
    </message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Page:</translation>
    </message>
    <message>
        <source>Total:%1</source>
        <translation>Total:%1</translation>
    </message>
</context>
<context>
    <name>TF_RelatorioExportar</name>
    <message>
        <source>Não foi informado o caminho para salvar o arquivo. Por favor, verifique!</source>
        <translation>No path was given to save the file. Please check!</translation>
    </message>
    <message>
        <source>Nenhum relatório para exportar.</source>
        <translation>No report to export.</translation>
    </message>
    <message>
        <source>Nenhuma consulta para exportar.</source>
        <translation>No query to export.</translation>
    </message>
</context>
<context>
    <name>TF_Relatorio_Default5</name>
    <message>
        <source>Título do Relatório</source>
        <translation>Report title</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Page:</translation>
    </message>
</context>
<context>
    <name>Value</name>
    <message>
        <source>&apos;%1&apos; não é um valor numérico válido</source>
        <translation>&apos;%1&apos; is not a valid number</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é uma data válida</source>
        <translation>&apos;%1&apos; is not a valid date</translation>
    </message>
</context>
</TS>
